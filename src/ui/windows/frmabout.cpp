// The credits window.
#include "ui/windows/frmabout.h"

#include "ui/art/artwork.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>

namespace velmora {

namespace {

// Twips to pixels at 15 to the pixel, cut to a whole number: the window's 4920 by 4230 twips
// become 328 by 282 pixels.
constexpr int Px(int twips) {
    return twips / 15;
}

QFont CourierNew(double points, bool bold) {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A label paints with Window and WindowText, a text box with Base and Text, so both pairs are set
// and one helper serves the window and its children. The fill must be switched on because a label
// paints no background by default.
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

const char* const frmAbout::CreditsText =
    "Programming: the Velmora developers\r\n"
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
    "No mail address is given; please do not send state files.\r\n";

// CustomizeWindowHint drops the default frame buttons, so just the hints named here remain: title,
// system menu and close box. The owner, when given, also deletes the window.
frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Velmora"));
    setWindowIcon(QIcon(art::AboutIcon()));
    setModal(true);
    setFixedSize(Px(4920), Px(4230));
    WhiteOnBlack(this);

    lblAbout[0] = new QLabel(QStringLiteral("Velmora"), this);
    lblAbout[0]->setObjectName(QStringLiteral("lblAbout_0"));
    lblAbout[0]->setGeometry(Px(120), Px(240), Px(3900), Px(270));
    lblAbout[0]->setFont(CourierNew(12, true));
    WhiteOnBlack(lblAbout[0]);

    imgAbout = new QLabel(this);
    imgAbout->setObjectName(QStringLiteral("imgAbout"));
    imgAbout->setGeometry(Px(4080), Px(120), Px(480), Px(480));
    imgAbout->setPixmap(art::ProgramPictureFor(devicePixelRatioF()));

    // Larger than the window on purpose: the window cuts it off.
    txtAbout = new QPlainTextEdit(this);
    txtAbout->setObjectName(QStringLiteral("txtAbout"));
    // The right edge falls at 8 + 329 = 337 pixels in a window 328 wide, and the bottom at 48 +
    // 369 = 417 in one 282 high.
    txtAbout->setGeometry(Px(120), Px(720), Px(4935), Px(5535));
    txtAbout->setFont(CourierNew(8.25, true));
    WhiteOnBlack(txtAbout);
    txtAbout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAbout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAbout->setPlainText(QString::fromUtf8(CreditsText));
    txtAbout->setReadOnly(true);
    // Has to follow setReadOnly, which sets the interaction flags itself and would replace these.
    // The keyboard flag lets the text be selected by keys as well as by mouse.
    txtAbout->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

} // namespace velmora
