// The credits window: a title, the program's picture and the credits text.
// It has no behaviour of its own; the user closes it with its close box.
#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPlainTextEdit;

namespace velmora {

class frmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit frmAbout(QWidget* owner);

    std::array<QLabel*, 1> lblAbout{};
    QLabel* imgAbout = nullptr;
    QPlainTextEdit* txtAbout = nullptr;

    // The credits, lines ended by CR LF.
    static const char* const CreditsText;
};

} // namespace velmora
