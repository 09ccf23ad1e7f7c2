// The editor window's controls: every one in its container, at its place,
// with its caption and its state at start.
#include "ui/frmeditor.h"

#include "ui/art/artwork.h"
#include "ui/codepage.h"
#include "ui/names/namelists.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>

namespace velmora {

namespace {

// Positions are kept in twips; 15 twips make one pixel.
constexpr int Px(int twips) {
    // Integer division drops any remainder. The places used here are multiples of 15 and convert
    // exactly (5760 gives 384 pixels), except the left of a hidden page: -20000 gives -1333.
    return twips / 15;
}

// In twips, like all sizes passed to Place. The client area comes out as 628 by 265 pixels.
constexpr int ClientWidth = 9420;
constexpr int ClientHeight = 3975;
constexpr int PageWidth = 3375;
constexpr int PanelWidth = 5055;
// Already in pixels, so it must not go through Px, which would turn 2 into 0.
constexpr int LineHeightPx = 2;

// Returns the pointer with its own type, so a control can be created, placed and stored in one
// expression. The position counts from the top left corner of the widget's parent, not of the
// window.
template <typename W>
W* Place(W* w, const QString& name, int left, int top, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
    return w;
}

// Follows the naming rule of the header: Indexed("Label1", 12) gives "Label1_12".
QString Indexed(const char* group, int k) {
    return QString::fromLatin1(group) + u'_' + QString::number(k);
}

// The parent owns the label and deletes it, as with the other controls; the window's pointers only
// refer to them.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                  int width, int height) {
    return Place(new QLabel(text, parent), name, left, top, width, height);
}

// Sets neither a length limit nor a validator. The boxes for numbers come straight from here, so
// their limits must come from the rules connected after BuildUi.
QLineEdit* MakeText(QWidget* parent, const QString& name, int left, int top, int width,
                    int height) {
    return Place(new QLineEdit(parent), name, left, top, width, height);
}

// The two limits act differently: the validator restrains typing only, while maxLength also cuts
// text set by code. A loaded name longer than maxLength would therefore be shown, and later saved,
// shortened.
QLineEdit* MakeNameBox(QWidget* parent, const QString& name, int maxLength, int left, int top,
                       int width, int height) {
    QLineEdit* box = MakeText(parent, name, left, top, width, height);
    box->setMaxLength(maxLength);
    // The box is the validator's parent, so the validator is deleted with it.
    box->setValidator(new CodePageValidator(box));
    return box;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text, int left, int top,
                     int width, int height) {
    return Place(new QCheckBox(text, parent), name, left, top, width, height);
}

QComboBox* MakeList(QWidget* parent, const QString& name, const names::NameList& list, int left,
                    int top, int width, int height) {
    auto* combo = Place(new QComboBox(parent), name, left, top, width, height);
    // Filling must come before the reset below, because the first row added to an empty combo box
    // becomes the current one.
    names::FillNameList(combo, list);
    combo->setCurrentIndex(-1); // no row selected until a state is shown
    return combo;
}

// Selectors count slots from 1, not 0, so code that indexes an array with the value has to
// subtract 1.
QScrollBar* MakeSelector(QWidget* parent, const QString& name, int maximum, int left, int top) {
    auto* bar = Place(new QScrollBar(Qt::Vertical, parent), name, left, top, 135, 330);
    bar->setRange(1, maximum);
    // Setting 1 again later emits no valueChanged, which is why SetSelector calls the refresh
    // itself when the selector already stands at the wanted slot.
    bar->setValue(1);
    bar->setSingleStep(1);
    // The default page step is 10; with 1, a click beside the slider also moves by a single slot
    // and skips none.
    bar->setPageStep(1);
    return bar;
}

// A horizontal line across the whole width of its panel.
QFrame* MakeLine(QWidget* parent, int k, int top, int panelWidth) {
    // Does not use Place, since the height is given in pixels and the other measures in twips.
    auto* line = new QFrame(parent);
    line->setObjectName(Indexed("Line1", k));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, Px(top), Px(panelWidth), LineHeightPx);
    return line;
}

QWidget* MakePanel(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* panel = Place(new QWidget(parent), name, left, top, width, height);
    // Disabling the panel disables every control inside it. LoadFile enables the panels after the
    // first successful load, so the controls need no handling of their own.
    panel->setEnabled(false);
    return panel;
}

} // namespace

// The order matters. Connecting needs the controls to exist, and building must not reach the
// handlers: adding the first page tab changes the current tab while picOptionsA still holds null
// pointers, which tbsOptionsA_Click would dereference.
frmEditor::frmEditor(QWidget* parent) : QMainWindow(parent) {
    BuildUi();
    ConnectCommands();
    ConnectEditRules();
}

// Nothing to release by hand: the controls and the file dialog have the window or one of its
// descendants as parent and are deleted with it.
frmEditor::~frmEditor() = default;

// Works from the outside in: menu, tab strips, panels, then the controls of each panel. The
// window's size comes last because it depends on the finished client area. Must run only once,
// from the constructor.
void frmEditor::BuildUi() {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Velmora v1.0"));
    setWindowIcon(QIcon(art::ProgramIcon()));
    QFont font(QStringLiteral("Arial"));
    // A fractional size needs setPointSizeF. At 96 dots per inch, 8.25 points are 8.25 * 96 / 72 =
    // 11 pixels. Child controls inherit the font unless they set one, as Label2 does.
    font.setPointSizeF(8.25);
    setFont(font);

    // ---- menu ----
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileLoad = mnuFile->addAction(QStringLiteral("&Load"));
    mnuFileLoad->setObjectName(QStringLiteral("mnuFileLoad"));
    mnuFileLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuFileSave = mnuFile->addAction(QStringLiteral("&Save"));
    mnuFileSave->setObjectName(QStringLiteral("mnuFileSave"));
    mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // IsLoaded reads this very state, so disabling Save for any other reason would also make the
    // editor behave as if no file were loaded.
    mnuFileSave->setEnabled(false); // the loaded flag: off until the first load
    mnuFileSep2 = mnuFile->addSeparator();
    mnuFileSep2->setObjectName(QStringLiteral("mnuFileSep2"));
    mnuFileExit = mnuFile->addAction(QStringLiteral("&Exit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));
    // Added to the menu bar itself, not to mnuFile, so one click on it opens the About window
    // without a drop-down menu.
    mnuFileAbout = menuBar()->addAction(QStringLiteral("&About"));
    mnuFileAbout->setObjectName(QStringLiteral("mnuFileAbout"));

    // ---- client area ----
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // This fixed size is what the window's own size is derived from at the end of BuildUi.
    client->setFixedSize(Px(ClientWidth), Px(ClientHeight));
    setCentralWidget(client);

    tbsOptions = Place(new QTabWidget(client), QStringLiteral("tbsOptions"), 120, 120, 5295, 3735);
    tbsOptions->setIconSize(QSize(16, 16));
    for (int n = 1; n <= 6; ++n) {
        // An empty page that only gives the strip a tab. All six tabs share picOptions, which lies
        // above them. The tab index is n - 1, while members count from 1.
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tbsOptions_tab_%1").arg(n));
        tbsOptions->addTab(page, QIcon(art::TabImage(n)), QStringLiteral("#%1").arg(n));
    }
    tbsOptions->setCurrentIndex(0);

    tbsOptionsA =
        Place(new QTabWidget(client), QStringLiteral("tbsOptionsA"), 5640, 120, 3615, 3735);
    tbsOptionsA->setIconSize(QSize(16, 16));
    // The order is binding: a tab's index selects the panel in picOptionsA and the case in
    // RefreshShownPage, so 0 is General, 1 Party and 2 Items.
    const std::array<QString, 3> pageCaptions = {QStringLiteral("General"), QStringLiteral("Party"),
                                                 QStringLiteral("Items")};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tbsOptionsA_tab_%1").arg(i + 1));
        tbsOptionsA->addTab(page, QIcon(art::TabImage(7)), pageCaptions[i]);
    }
    tbsOptionsA->setCurrentIndex(0);

    // A child of the client, not of a tab page, so switching tabs never hides it. Its top lies 480
    // twips, or 32 pixels, below the top of the strip, which leaves the tabs uncovered.
    picOptions = MakePanel(client, QStringLiteral("picOptions"), 240, 600, PanelWidth, 3015);
    for (int k = 0; k < 3; ++k) {
        // Both lefts must match ShownPageLeft and HiddenPageLeft in frmeditor_commands.cpp, which
        // tbsOptionsA_Click uses to move the panels.
        picOptionsA[k] = MakePanel(client, Indexed("picOptionsA", k), k == 0 ? 5760 : -20000, 600,
                                   PageWidth, 3135);
        picOptionsA[k]->setVisible(k == 0);
    }
    // The panels lie over the bodies of the tab strips.
    picOptions->raise();
    for (QWidget* page : picOptionsA) {
        page->raise();
    }

    // ---- General page ----
    QWidget* general = picOptionsA[0];
    // The indices are not continuous. Label1[18], Line1[6] and Label3[2] are never filled, so a
    // loop over these arrays has to check for null.
    Label1[12] = MakeLabel(general, Indexed("Label1", 12), QStringLiteral("Time:"), 0, 0, 375, 210);
    txtHours = MakeText(general, QStringLiteral("txtHours"), 600, 0, 375, 255);
    txtMin = MakeText(general, QStringLiteral("txtMin"), 1080, 0, 375, 255);
    Label1[15] =
        MakeLabel(general, Indexed("Label1", 15), QStringLiteral("Gold:"), 1800, 0, 375, 210);
    txtGold = MakeText(general, QStringLiteral("txtGold"), 2280, 0, 975, 255);
    Label1[13] =
        MakeLabel(general, Indexed("Label1", 13), QStringLiteral("Name:"), 0, 480, 450, 210);
    txtYourName = MakeNameBox(general, QStringLiteral("txtYourName"), 8, 600, 480, 975, 255);
    Label1[14] =
        MakeLabel(general, Indexed("Label1", 14), QStringLiteral("ID #:"), 1800, 480, 315, 210);
    txtYourID = MakeText(general, QStringLiteral("txtYourID"), 2160, 480, 1095, 255);
    Line1[3] = MakeLine(general, 3, 960, PageWidth);
    // Saving reads this box and the other four of the page directly into the save options.
    // ApplyLoadedState does not set them.
    chkBadges = MakeCheck(general, QStringLiteral("chkBadges"), QStringLiteral("Have All Badges"),
                          0, 1200, 1575, 255);
    chkPkBalls = MakeCheck(general, QStringLiteral("chkPkBalls"),
                           QStringLiteral("Have All Pk. Balls"), 1680, 1200, 1575, 255);
    chkTMHM = MakeCheck(general, QStringLiteral("chkTMHM"), QStringLiteral("Have All TM/HM"), 0,
                        1560, 1575, 255);
    chkPokeGear = MakeCheck(general, QStringLiteral("chkPokeGear"),
                            QStringLiteral("Max Pok\u00e9 Gear"), 1680, 1560, 1575, 255);
    Line1[4] = MakeLine(general, 4, 2040, PageWidth);
    Label1[16] =
        MakeLabel(general, Indexed("Label1", 16), QStringLiteral("Rival:"), 0, 2280, 390, 210);
    txtRivalName = MakeNameBox(general, QStringLiteral("txtRivalName"), 8, 600, 2280, 975, 255);
    chkPokeDex = MakeCheck(general, QStringLiteral("chkPokeDex"),
                           QStringLiteral("Max Pok\u00e9dex"), 1680, 2280, 1335, 255);
    Line1[5] = MakeLine(general, 5, 2760, PageWidth);
    Label2 = MakeLabel(general, QStringLiteral("Label2"), QStringLiteral("Edits apply at once."),
                       720, 2880, 2520, 210);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    Label2->setFont(courier);

    // ---- Party page ----
    QWidget* party = picOptionsA[1];
    Label1[17] = MakeLabel(party, Indexed("Label1", 17),
                           QStringLiteral("# of Pok\u00e9mon in Party:"), 0, 0, 1605, 210);
    txtNoPoke = MakeText(party, QStringLiteral("txtNoPoke"), 1680, 0, 375, 255);
    QPalette black = txtNoPoke->palette();
    // Without a colour group, setColor applies to all groups, so the number stays black even while
    // the panel is disabled.
    black.setColor(QPalette::Text, Qt::black);
    txtNoPoke->setPalette(black);
    lblPokeType = MakeLabel(party, QStringLiteral("lblPokeType"), QStringLiteral("Pok\u00e9 #1:"),
                            0, 360, 615, 210);
    cboPokemon = MakeList(party, QStringLiteral("cboPokemon"), names::Species, 720, 360, 2295, 330);
    // The list ends at 720 + 2295 = 3015 twips and the selector starts at 3000, so they overlap by
    // one pixel and their borders meet. The other lists with selectors do the same.
    vsPoke = MakeSelector(party, QStringLiteral("vsPoke"), 6, 3000, 360);
    Line1[7] = MakeLine(party, 7, 840, PageWidth);
    for (int k = 0; k < 6; ++k) {
        // The last row, k = 5, starts at 1080 + 1800 = 2880; its box ends at 2880 + 255 = 3135,
        // exactly the height of the page. Another row would not fit.
        const int top = 1080 + 360 * k;
        // Uses indices 19 to 24, and 24 is the last element of Label1.
        Label1[19 + k] = MakeLabel(party, Indexed("Label1", 19 + k),
                                   QStringLiteral("#%1 Name:").arg(k + 1), 0, top, 675, 210);
        txtPokeName[k] = MakeNameBox(party, Indexed("txtPokeName", k), 11, 840, top, 2295, 255);
    }

    // ---- Items page ----
    QWidget* items = picOptionsA[2];
    Frame1[0] = Place(new QGroupBox(QStringLiteral("Pack Items"), items), Indexed("Frame1", 0), 0,
                      0, PageWidth, 1335);
    Frame1[1] = Place(new QGroupBox(QStringLiteral("Key Items"), items), Indexed("Frame1", 1), 0,
                      1560, PageWidth, 1335);
    // Controls made in a frame are placed from the frame's corner. That is why both frames use the
    // same tops, 360 and 840, although the second frame stands 1560 twips lower.
    QWidget* pack = Frame1[0];
    lblItem =
        MakeLabel(pack, QStringLiteral("lblItem"), QStringLiteral("Item #1:"), 120, 360, 555, 210);
    cboPackItem = MakeList(pack, QStringLiteral("cboPackItem"), names::Items, 840, 360, 2055, 330);
    vsPackItem = MakeSelector(pack, QStringLiteral("vsPackItem"), 20, 2880, 360);
    Label3[0] = MakeLabel(pack, Indexed("Label3", 0), QStringLiteral("# of Pack Items:"), 120, 840,
                          1140, 210);
    txtPackItems = MakeText(pack, QStringLiteral("txtPackItems"), 1320, 840, 375, 255);
    Label3[1] =
        MakeLabel(pack, Indexed("Label3", 1), QStringLiteral("Amount:"), 1920, 840, 600, 210);
    txtAmount = MakeText(pack, QStringLiteral("txtAmount"), 2640, 840, 375, 255);
    QWidget* keys = Frame1[1];
    lblKeyItem = MakeLabel(keys, QStringLiteral("lblKeyItem"), QStringLiteral("Item #1:"), 120, 360,
                           555, 210);
    // Filled from KeyItems, not from the Items list of the pack, so a row here must be looked up
    // in that list.
    cboKeyItem = MakeList(keys, QStringLiteral("cboKeyItem"), names::KeyItems, 840, 360, 2055, 330);
    // After a save this selector keeps its slot while the other three return to 1; see
    // RefreshShownPage.
    vsKeyItem = MakeSelector(keys, QStringLiteral("vsKeyItem"), 20, 2880, 360);
    Label3[3] = MakeLabel(keys, Indexed("Label3", 3), QStringLiteral("# of Key Items:"), 120, 840,
                          1080, 210);
    txtKeyItems = MakeText(keys, QStringLiteral("txtKeyItems"), 1320, 840, 375, 255);

    // ---- member panel ----
    QWidget* member = picOptions;
    // One set of controls serves all six members, and CurrentMember tells whose values they stand
    // for.
    Label1[0] =
        MakeLabel(member, Indexed("Label1", 0), QStringLiteral("Sprite:"), 0, 120, 465, 210);
    cboSprite = MakeList(member, QStringLiteral("cboSprite"), names::Species, 600, 120, 1815, 330);
    Label1[1] =
        MakeLabel(member, Indexed("Label1", 1), QStringLiteral("Item:"), 2640, 120, 330, 210);
    cboItem = MakeList(member, QStringLiteral("cboItem"), names::Items, 3120, 120, 1815, 330);
    Line1[0] = MakeLine(member, 0, 600, PanelWidth);
    lblMovePos = MakeLabel(member, QStringLiteral("lblMovePos"), QStringLiteral("Move #1:"), 0, 840,
                           660, 210);
    cboMove = MakeList(member, QStringLiteral("cboMove"), names::Moves, 720, 840, 1695, 330);
    // Four move slots share one list and one selector, in the same way as the party and item
    // slots.
    vsMove = MakeSelector(member, QStringLiteral("vsMove"), 4, 2400, 840);
    Label1[3] = MakeLabel(member, Indexed("Label1", 3), QStringLiteral("PP:"), 2760, 840, 225, 210);
    txtPPLeft = MakeText(member, QStringLiteral("txtPPLeft"), 3120, 840, 375, 255);
    chkAilments = MakeCheck(member, QStringLiteral("chkAilments"), QStringLiteral("No Almnts"),
                            3840, 840, 1095, 255);
    Line1[1] = MakeLine(member, 1, 1320, PanelWidth);
    Label1[4] =
        MakeLabel(member, Indexed("Label1", 4), QStringLiteral("Level:"), 0, 1560, 435, 210);
    // Qt's default Tab order follows the order of creation, so moving these lines also changes the
    // way the keyboard steps through the boxes.
    txtLevel = MakeText(member, QStringLiteral("txtLevel"), 600, 1560, 495, 255);
    Label1[5] =
        MakeLabel(member, Indexed("Label1", 5), QStringLiteral("HP:"), 1440, 1560, 240, 210);
    txtHPL = MakeText(member, QStringLiteral("txtHPL"), 1800, 1560, 495, 255);
    txtHPR = MakeText(member, QStringLiteral("txtHPR"), 2400, 1560, 495, 255);
    Label1[6] =
        MakeLabel(member, Indexed("Label1", 6), QStringLiteral("Exp:"), 3240, 1560, 315, 210);
    txtExp = MakeText(member, QStringLiteral("txtExp"), 3600, 1560, 1335, 255);
    Line1[2] = MakeLine(member, 2, 2040, PanelWidth);
    Label1[7] =
        MakeLabel(member, Indexed("Label1", 7), QStringLiteral("Attack:"), 0, 2280, 510, 210);
    txtAttack = MakeText(member, QStringLiteral("txtAttack"), 600, 2280, 495, 255);
    Label1[8] =
        MakeLabel(member, Indexed("Label1", 8), QStringLiteral("Defense:"), 1560, 2280, 660, 210);
    txtDefense = MakeText(member, QStringLiteral("txtDefense"), 2280, 2280, 495, 255);
    Label1[9] =
        MakeLabel(member, Indexed("Label1", 9), QStringLiteral("Speed:"), 3240, 2280, 510, 210);
    txtSpeed = MakeText(member, QStringLiteral("txtSpeed"), 3840, 2280, 495, 255);
    Label1[10] =
        MakeLabel(member, Indexed("Label1", 10), QStringLiteral("S. Atk:"), 0, 2760, 480, 210);
    txtSAtk = MakeText(member, QStringLiteral("txtSAtk"), 600, 2760, 495, 255);
    Label1[11] =
        MakeLabel(member, Indexed("Label1", 11), QStringLiteral("S. Def:"), 1560, 2760, 495, 210);
    txtSDef = MakeText(member, QStringLiteral("txtSDef"), 2280, 2760, 495, 255);
    Label1[2] =
        MakeLabel(member, Indexed("Label1", 2), QStringLiteral("ID #:"), 3240, 2760, 315, 210);
    txtID = MakeText(member, QStringLiteral("txtID"), 3840, 2760, 1095, 255);

    // ---- the window: fixed size, no maximize button, centred ----
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Ties the window to the size its layout asks for, the menu bar plus the fixed client area,
    // and so keeps the user from resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Applies that size now. The centring below reads size(), which would otherwise still be the
    // default of a window not yet shown.
    adjustSize();
    // Without a screen the pointer is null, and the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres within the area left free by task bars and the like. A window of 628 by 300 in
        // an area of 1920 by 1040 would start at 646, 370.
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
    }
}

} // namespace velmora
