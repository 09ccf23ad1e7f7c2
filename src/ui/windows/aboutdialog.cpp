// The credits window.
#include "ui/windows/aboutdialog.h"

#include "ui/art/artwork.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>

namespace velmora {

namespace {

// A twip is 1/1440 of an inch, so at 96 pixels per inch 15 twips make one pixel: Px(4920) is 328.
// The division drops a remainder; the sizes used here are multiples of 15.
constexpr int Px(int twips) {
    return twips / 15;
}

QFont CourierNew(double points, bool bold) {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Labels and dialogs paint with Window and WindowText, text edits with Base and Text; setting both
// pairs lets one helper serve the dialog, the title and the text box. Starting from the widget's
// own palette keeps its other roles.
void WhiteOnBlack(QWidget* w) {
    QPalette pal = w->palette();
    for (auto role : {QPalette::Window, QPalette::Base}) {
        pal.setColor(role, Qt::black);
    }
    for (auto role : {QPalette::WindowText, QPalette::Text}) {
        pal.setColor(role, Qt::white);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

// Marked for translation; the window shows it through tr().
const char* const AboutDialog::CreditsText =
    QT_TR_NOOP("Programming: the Velmora developers\r\n"
               "State file offsets: the Velmora developers\r\n"
               "\r\n"
               "Velmora v1.0 - a state editor for HelloGB\r\n"
               "\r\n"
               "This release reads and writes the two-byte and three-byte numbers that the "
               "game keeps in reverse byte order, so money, ID numbers, experience, HP and "
               "stats show and save their true values.\r\n"
               "Please read the README file that comes with Velmora.\r\n"
               "\r\n"
               "Questions and reports: the Velmora project's issue tracker.\r\n"
               "No mail address is given; please do not send state files.\r\n");

// There is no layout: the children sit at fixed pixel positions, which works because the window's
// size is fixed too. The dialog is their parent and deletes them. With CustomizeWindowHint only
// the listed hints count, so there is no minimise or maximise button.
AboutDialog::AboutDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About Velmora"));
    setWindowIcon(QIcon(art::AboutIcon()));
    setModal(true);
    setFixedSize(Px(4920), Px(4230));
    WhiteOnBlack(this);

    lblAbout_[0] = new QLabel(QStringLiteral("Velmora"), this);
    lblAbout_[0]->setObjectName(QStringLiteral("lblAbout_0"));
    lblAbout_[0]->setGeometry(Px(120), Px(240), Px(3900), Px(270));
    lblAbout_[0]->setFont(CourierNew(12, true));
    WhiteOnBlack(lblAbout_[0]);

    imgAbout_ = new QLabel(this);
    imgAbout_->setObjectName(QStringLiteral("imgAbout"));
    imgAbout_->setGeometry(Px(4080), Px(120), Px(480), Px(480));
    imgAbout_->setPixmap(art::ProgramPictureFor(devicePixelRatioF()));

    // Larger than the window on purpose: the window cuts it off.
    txtAbout_ = new QPlainTextEdit(this);
    txtAbout_->setObjectName(QStringLiteral("txtAbout"));
    // From (8, 48) the box reaches x = 337 and y = 417, while the window ends at 328 by 282, so
    // the right and bottom edges stay out of sight.
    txtAbout_->setGeometry(Px(120), Px(720), Px(4935), Px(5535));
    txtAbout_->setFont(CourierNew(8.25, true));
    WhiteOnBlack(txtAbout_);
    txtAbout_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAbout_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAbout_->setPlainText(tr(CreditsText));
    txtAbout_->setReadOnly(true);
    // Must follow setReadOnly(), which sets these flags itself and would drop selection by
    // keyboard.
    txtAbout_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

} // namespace velmora
