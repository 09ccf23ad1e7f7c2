// The credits window: a title, the program's picture and the credits text.
// It has no behaviour of its own; the user closes it with its close box.
#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPlainTextEdit;

namespace velmora {

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget* owner);

    // The credits, lines ended by CR LF.
    static const char* const CreditsText;

  private:
    std::array<QLabel*, 1> lblAbout_{};
    QLabel* imgAbout_ = nullptr;
    QPlainTextEdit* txtAbout_ = nullptr;
};

} // namespace velmora
