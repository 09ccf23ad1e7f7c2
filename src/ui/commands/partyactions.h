// The Party menu, also the member tabs' context menu: New Member, Copy and
// Paste Member (the clipboard), Import and Export Member (".pk2" files), Move
// Left and Right, and Remove Member. Each command that changes the party is
// one edit of the model (one undo step) around an operation of
// state/party.h; the views follow the model.
#pragma once

#include "state/party.h"
#include "state/pk2.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

class QAction;
class QMenu;
class QMimeData;
class QTabWidget;
class QWidget;

namespace velmora {

class StateModel;

// The clipboard's form of a member: its 73 ".pk2" bytes under this type, and
// a line of text for a chat ("PIKACHU, level 5, Pikachu (25) — Thunder
// Shock, Growl").
inline constexpr const char* MemberMimeType = "application/x-velmora-member";
QString MemberSummary(const MemberRecord& member);
// The clipboard's data of a member: its ".pk2" bytes and its summary.
QMimeData* MemberMimeData(const MemberRecord& member);
// Writes member into path as a ".pk2" file, as a save writes a state: a new
// file renamed into the place of the old one, which keeps its permissions and
// links (fileio::WriteSmallFile); an error box over window says why it could
// not.
bool WriteMemberFile(QWidget* window, const QString& path, const MemberRecord& member);
// Whether a clipboard's data offers a member: by the types offered alone,
// without fetching the data from the program that holds it.
bool OffersMember(const QMimeData* data);
// The member a clipboard's data holds (fetched and checked now), or why it
// holds none.
Pk2Result MemberFromMimeData(const QMimeData* data);
// The member a clipboard's data holds, if it holds one.
std::optional<MemberRecord> MemberOfMimeData(const QMimeData* data);

class PartyActions : public QObject {
    Q_OBJECT

  public:
    // The commands act on the member of the selected tab of `members`;
    // window owns their dialogs and error boxes.
    PartyActions(StateModel& model, QTabWidget* members, QWidget* window);

    // The entries, in the Party menu's order.
    void AddTo(QMenu* menu) const;
    // The context menu of member tab `tab` (0..5) at `at`: the same entries,
    // acting on that tab.
    void ShowTabMenu(int tab, const QPoint& at);
    // The context menu while it is shown, else none.
    QMenu* TabMenu() const { return tabMenu_; }

    // The commands. A member that comes in goes after the last member while
    // the party has room, else in place of the member acted on; its tab is
    // selected then.
    // New Member: the dialog; OK is one edit. Without `place`, the dialog
    // starts on that rule's place.
    void NewMember(std::optional<MemberPlace> place = std::nullopt);
    void CopyMember();
    void PasteMember();
    void ImportMember(); // the open dialog, then ImportFile
    void ExportMember(); // the save dialog, then ExportFile
    void MoveLeft();
    void MoveRight();
    void RemoveMember();

    // Reads a ".pk2" file and puts its member at `place` (one edit, "Import
    // Member"); an error box says why a file is refused, with the file and
    // the rule its member breaks. A member in box form is taken out of it,
    // and the status bar says so. Returns whether the member was put.
    bool ImportFile(const QString& path, const MemberPlace& place);
    // Writes the member acted on into path as a ".pk2" file, as a save
    // writes a state: a new file renamed into the place of the old one, which
    // keeps its permissions and links (fileio::WriteSmallFile); an error box
    // says why it could not.
    bool ExportFile(const QString& path);

    // Where a member that comes in goes now (the rule above).
    MemberPlace IncomingPlace() const;

  private:
    // The member tab the commands act on: the one under the context menu
    // while it is shown, else the selected one.
    std::size_t Target() const;
    // Target(), when a state is loaded and that tab holds a member.
    std::optional<std::size_t> TargetMember() const;
    // Enables the commands that can act now and names where a member goes.
    void Refresh();
    // One edit that puts member at place, then selects its tab.
    bool Put(const QString& step, const MemberRecord& member, const MemberPlace& place);
    // Puts the member that was read at place (Put), or shows why it was
    // refused under `refused`; says in the status bar when it came in box form.
    bool Take(const QString& step, const Pk2Result& read, const MemberPlace& place,
              const QString& refused);
    // Moves the member acted on one place; its tab follows it.
    void MoveBy(int step);
    QString StartFolder() const;

    StateModel& model_;
    QTabWidget* members_;
    QWidget* window_;
    int tabTarget_ = -1; // the tab under the context menu, while it is shown
    QMenu* tabMenu_ = nullptr;
    QString folder_;                     // where the last member file was read or written
    bool clipboardOffersMember_ = false; // as the clipboard last changed
    QAction* mnuPartyNew_ = nullptr;
    QAction* mnuPartyCopy_ = nullptr;
    QAction* mnuPartyPaste_ = nullptr;
    QAction* mnuPartyImport_ = nullptr;
    QAction* mnuPartyExport_ = nullptr;
    QAction* mnuPartyMoveLeft_ = nullptr;
    QAction* mnuPartyMoveRight_ = nullptr;
    QAction* mnuPartyRemove_ = nullptr;
};

} // namespace velmora
