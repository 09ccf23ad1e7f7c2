/*
 * Dispatches a command line to a subcommand and turns its outcome into an exit status: Done,
 * Refused or WrongUse. Run picks the handler. The handler declares its options on a Command, lets
 * Parse settle help and wrong use, then reads each state through Open, which loads the file and
 * recognizes its kind. Commands that change a state, and the export of a member, pass Editable
 * first. Edits are made on an Editing in memory and reach the disk only through Save, which checks
 * the file, makes a backup and then writes, in that order. Results go to `out` and reasons for
 * refusal mostly to `err`.
 */
#include "cli/commands.h"

#include "cli/keys.h"
#include "cli/report.h"
#include "codecs/basedata.h"
#include "codecs/codecs.h"
#include "shared/backups.h"
#include "state/fields.h"
#include "state/fileio.h"
#include "state/newmember.h"
#include "state/party.h"
#include "state/pk2.h"
#include "state/recognize.h"
#include "state/statefile.h"
#include "ui/names/namelists.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace velmora::cli {

namespace {

namespace L = layout;

// Looks the text up under the one context "velmora-cli"; with no translation installed the source
// text itself comes back. Placeholders such as %1 are filled by the caller after the lookup, so a
// translation must keep them.
QString Tr(const char* text) {
    return QCoreApplication::translate("velmora-cli", text);
}

// The length is passed along because a string_view need not end in a null byte. The bytes are read
// as UTF-8.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A file name as the system takes it, byte for byte.
std::string PathOf(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// The help of a subcommand, and the usage for a wrong command line.
struct Command {
    QCommandLineParser Parser;
    QString Name;
    QString Error; // of the command line
};

// Call this before adding a command's own arguments and options. The help option added here is the
// one Parse asks for by the name "help", and ParseAsOptions lets options follow the file, as in
// `show FILE --json`.
void SetUp(Command& command, const QString& name, const QString& description) {
    command.Name = name;
    command.Parser.setApplicationDescription(description);
    command.Parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    command.Parser.addHelpOption();
}

// Parses; returns an exit status when the command is done (help, or a wrong
// command line), else nothing.
std::optional<int> Parse(Command& command, const QStringList& arguments, int least, int most,
                         QTextStream& out, QTextStream& err) {
    // parse() only reports failure, where process() would print and end the program itself. That
    // keeps the exit status and the streams in the caller's hands.
    if (!command.Parser.parse(arguments)) {
        err << command.Parser.errorText() << u'\n'
            << Tr("Try \"velmora-cli %1 --help\".").arg(command.Name) << u'\n';
        return WrongUse;
    }
    // Help is asked for before the arguments are counted, so `show --help` works without a FILE.
    if (command.Parser.isSet(QStringLiteral("help"))) {
        // "Usage: velmora-cli show [options] FILE", whatever the program was called.
        QString help = command.Parser.helpText();
        // Everything before " [options]" is replaced, so "Usage: ./some/path [options] FILE"
        // becomes "Usage: velmora-cli show [options] FILE". If the help text has another shape it
        // is printed as it is.
        const qsizetype options = help.indexOf(QStringLiteral(" [options]"));
        if (help.startsWith(QStringLiteral("Usage: ")) && options > 0) {
            help.replace(0, options, QStringLiteral("Usage: velmora-cli ") + command.Name);
        }
        out << help;
        return Done;
    }
    const qsizetype n = command.Parser.positionalArguments().size();
    // A negative `most` means no upper limit: `set` passes 2 and -1 for a file and at least one
    // edit, `show` passes 1 and 1 for exactly one file.
    if (n < least || (most >= 0 && n > most)) {
        err << Tr("Wrong number of arguments.") << u'\n'
            << Tr("Try \"velmora-cli %1 --help\".").arg(command.Name) << u'\n';
        return WrongUse;
    }
    return std::nullopt;
}

// A state read for a subcommand: the load, and the file's bytes.
struct Opened {
    // The encoded form of Name, used for loading, comparing, backing up and saving; Name itself is
    // kept for messages.
    std::string Path;
    QString Name;
    // Load.Records is empty when the load failed, with the reason in Load.Error. Load.Snapshot is
    // what Save later holds against the disk to see whether the file changed in between.
    LoadResult Load;
    // Empty when the load failed, and only the first KeptImageLimit bytes when the file was too
    // large to keep.
    std::vector<std::uint8_t> Bytes;
    Recognition Kind;
};

// Never reports a failure itself: each caller must look at Load.Records before using anything
// else, since Bytes and Kind then describe no file content.
Opened Open(const QString& name) {
    Opened opened;
    opened.Name = name;
    opened.Path = PathOf(name);
    opened.Load = LoadState(opened.Path);
    if (opened.Load.Image) {
        opened.Bytes = *opened.Load.Image;
    } else if (opened.Load.Records) {
        // A file too large to keep: its first part, as much as the window
        // searches and recognizes.
        QFile file(name);
        // If this second opening fails, Bytes stays empty and the recognition below works on
        // nothing, although the records did load.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray all = file.read(static_cast<qint64>(KeptImageLimit));
            opened.Bytes.assign(all.begin(), all.end());
        }
    }
    opened.Kind = RecognizeState(opened.Bytes);
    return opened;
}

// The words are fitted into the middle of other sentences, such as "it is %2 (%3)", so they start
// in lower case and have no full stop. The switch has no default, which lets a compiler warn when
// a new StateKind is added without words.
QString KindWords(const Recognition& kind) {
    switch (kind.Kind) {
    case StateKind::GoldSilver:
        return Tr("a Gold/Silver state");
    case StateKind::Crystal:
        return Tr("a Crystal state");
    case StateKind::Unknown:
        break;
    }
    return Tr("not a state of Gold, Silver or Crystal");
}

// Joins the reasons into one line for an error message; `check` prints them one to a line instead.
QString Reasons(const Recognition& kind) {
    QStringList reasons;
    for (const std::string& reason : kind.Reasons) {
        reasons << Q(reason);
    }
    return reasons.join(QStringLiteral("; "));
}

// Whether the file can be edited: it loaded and it is a Gold/Silver state.
bool Editable(const Opened& opened, QTextStream& err) {
    // The load is judged first because the kind says nothing about a file that could not be read.
    if (!opened.Load.Records) {
        err << Q(opened.Load.Error) << u'\n';
        return false;
    }
    // A Crystal state is recognized but still refused here. `show` and `diff` do not call this
    // function, so they accept a file of any kind that loads.
    if (opened.Kind.Kind != StateKind::GoldSilver) {
        err << Tr("\"%1\" is not a Gold/Silver state, so nothing was written: it is %2 (%3).")
                   .arg(opened.Name, KindWords(opened.Kind), Reasons(opened.Kind))
            << u'\n';
        return false;
    }
    return true;
}

// The fields whose values differ between two records, as "key: a -> b".
struct FieldChange {
    std::string Key;
    std::string Before;
    std::string After;
};
// Compares by key, not by position, so the two lists may differ in length or order. Keys of `a`
// come first in their own order, then the keys found only in `b`. A key missing on one side is
// treated as an empty value: one found only in `b` with value 5 is given as "" -> "5".
std::vector<FieldChange> ChangedFields(const StateRecords& a, const StateRecords& b) {
    std::vector<KeyValue> before = FieldValues(a);
    std::vector<KeyValue> after = FieldValues(b);
    // The shown-only values are joined to the settable ones so that a difference in either group
    // is listed.
    const std::vector<KeyValue> shownA = ShownOnlyValues(a);
    const std::vector<KeyValue> shownB = ShownOnlyValues(b);
    before.insert(before.end(), shownA.begin(), shownA.end());
    after.insert(after.end(), shownB.begin(), shownB.end());
    std::vector<FieldChange> out;
    for (const KeyValue& x : before) {
        const auto y = std::find_if(after.begin(), after.end(),
                                    [&](const KeyValue& v) { return v.Key == x.Key; });
        const std::string other = y == after.end() ? std::string() : y->Value;
        if (other != x.Value) {
            out.push_back({x.Key, x.Value, other});
        }
    }
    // The loop above walks the keys of `before` only, so a key that exists in `after` alone would
    // go unnoticed without this second pass.
    for (const KeyValue& y : after) {
        if (std::none_of(before.begin(), before.end(),
                         [&](const KeyValue& v) { return v.Key == y.Key; })) {
            out.push_back({y.Key, std::string(), y.Value});
        }
    }
    return out;
}

void PrintChanges(const std::vector<FieldChange>& changes, QTextStream& out) {
    for (const FieldChange& change : changes) {
        out << Q(change.Key) << QStringLiteral(": ") << Q(change.Before) << QStringLiteral(" -> ")
            << Q(change.After) << u'\n';
    }
}

// Saves the edits as the window's Save does: the file unchanged on disk
// since the load, a backup first, then the crash-safe save.
int Save(const Opened& opened, const Editing& editing, bool dryRun, QTextStream& out,
         QTextStream& err) {
    // The comparison starts from the records as editing began, not from the file's raw bytes, so
    // the list holds what the edits did and nothing that preparing the records for editing may
    // have altered.
    const std::vector<FieldChange> changes = ChangedFields(editing.Loaded, editing.Records);
    // A key count set writes the count over a longer key pocket, also one
    // set to what it shows.
    const bool changed = editing.Records != editing.Loaded ||
                         (editing.KeyCountSet && editing.FileKeyCount > L::KeyCountMaximum);
    // Printed before every early return, so a dry run, a save and a refused save all show the same
    // list.
    PrintChanges(changes, out);
    // A dry run ends before the disk is compared, so it makes no backup and does not tell whether
    // a real save would be refused.
    if (dryRun) {
        out << Tr("Nothing was written (--dry-run).") << u'\n';
        return Done;
    }
    // Stopping here keeps a command that sets fields to the values they already have from making a
    // backup and rewriting the file.
    if (!changed) {
        out << Tr("No field changes; nothing was written.") << u'\n';
        return Done;
    }
    // This comes before the backup, so a file that changed since the load is refused without a
    // backup being made. Saving over it would otherwise mix another program's changes with records
    // read earlier.
    const DiskReport disk = CompareWithDisk(opened.Path, opened.Load.Snapshot);
    if (disk.Status != DiskCheck::Same) {
        err << Q(disk.Message) << u' ' << Tr("Nothing was written.") << u'\n';
        return Refused;
    }
    Backups backups;
    // The save depends on the backup: if none can be made, the function returns while the file is
    // still untouched.
    const BackupResult backup = backups.Make(opened.Path);
    if (!backup.Ok) {
        err << backup.Error << u' ' << Tr("Nothing was written.") << u'\n';
        return Refused;
    }
    // SaveOptionsOf derives from the editing what the save may write, so the same Editing must
    // supply both the records and the options.
    const SaveResult saved = SaveState(opened.Path, editing.Records, SaveOptionsOf(editing));
    if (!saved.Ok) {
        // A failed save need not have left the file whole, so the message follows PartlyWritten
        // and does not promise that nothing was written.
        err << Q(saved.Error) << u' '
            << (saved.PartlyWritten ? Tr("The file may be partly written.")
                                    : Tr("Nothing was written."))
            << u'\n';
        return Refused;
    }
    out << Tr("Saved \"%1\" (backup: %2).").arg(opened.Name, backup.Path) << u'\n';
    return Done;
}

// The JSON of an object whose members come in the given order.
QString OrderedJson(const std::vector<std::pair<QString, QJsonValue>>& members) {
    // The outer braces are written by hand because a QJsonObject sorts its members by key, which
    // would lose the order given. Objects nested inside a member are still sorted.
    QString out = QStringLiteral("{\n");
    for (std::size_t i = 0; i < members.size(); ++i) {
        const QJsonValue& value = members[i].second;
        QString text;
        if (value.isObject() || value.isArray()) {
            // A QJsonDocument holds either an object or an array, so the two cases need different
            // constructors. The later replace indents the nested lines by four more spaces to sit
            // under their member.
            const QJsonDocument doc =
                value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
            text = QString::fromUtf8(doc.toJson(QJsonDocument::Indented)).trimmed();
            text.replace(u'\n', QStringLiteral("\n    "));
        } else {
            // A scalar, through an array of one.
            text =
                QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
                    .mid(1)
                    .chopped(1);
        }
        // The key is put between quotes without escaping, so callers must pass plain keys with no
        // quote or backslash. The comma is left out after the last member, as JSON requires.
        out += QStringLiteral("    \"%1\": %2%3\n")
                   .arg(members[i].first, text,
                        i + 1 < members.size() ? QStringLiteral(",") : QString());
    }
    return out + QStringLiteral("}\n");
}

// Gathers one ordered list of members and prints it in either form, so the JSON and the text come
// from the same values. It needs only a file that loads, not a Gold/Silver state.
int Show(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    Command command;
    SetUp(command, QStringLiteral("show"),
          Tr("Shows what the editor knows of a state: what the file is, then the trainer, the "
             "party, the bag, the Pok\u00e9dex and every settable field."));
    command.Parser.addPositionalArgument(QStringLiteral("FILE"), Tr("The state file."));
    command.Parser.addOption({QStringLiteral("json"), Tr("JSON, as docs/cli.md describes it.")});
    command.Parser.addOption({QStringLiteral("only"),
                              Tr("Only this section: %1.").arg(Sections().join(u'|')),
                              QStringLiteral("SECTION")});
    if (const auto status = Parse(command, arguments, 1, 1, out, err)) {
        return *status;
    }
    const QString only = command.Parser.value(QStringLiteral("only"));
    // isSet is asked as well as the value, because `only` is empty both when the option is absent
    // and when it is given an empty value. Just the first of these means "all sections".
    if (command.Parser.isSet(QStringLiteral("only")) && !Sections().contains(only)) {
        err << Tr("--only takes one of %1, not \"%2\".").arg(Sections().join(u'|'), only) << u'\n';
        return WrongUse;
    }
    const Opened opened = Open(command.Parser.positionalArguments().first());
    if (!opened.Load.Records) {
        err << Q(opened.Load.Error) << u'\n';
        return Refused;
    }
    // The records are normalized here as in `diff` and `check`, so the three commands speak of the
    // same values for the same file.
    const StateRecords records = NormalizeLoaded(*opened.Load.Records);
    const QJsonObject file = FileObject(opened.Name, opened.Bytes);
    std::vector<std::pair<QString, QJsonValue>> members;
    members.emplace_back(QStringLiteral("schema"), SchemaVersion);
    // These four are copied one by one to fix their order, and they are present even when --only
    // leaves a single section.
    for (const QString& key : {QStringLiteral("file"), QStringLiteral("size"),
                               QStringLiteral("kind"), QStringLiteral("reasons")}) {
        members.emplace_back(key, file.value(key));
    }
    for (const QString& section : Sections()) {
        if (only.isEmpty() || only == section) {
            // The boxes are the one section that also needs the file's bytes; the others are made
            // from the records alone.
            members.emplace_back(section, section == QStringLiteral("boxes")
                                              ? BoxesSection(records, opened.Bytes)
                                              : Section(records, section));
        }
    }
    if (only.isEmpty()) {
        members.emplace_back(QStringLiteral("fields"), FieldsObject(records));
    }
    if (command.Parser.isSet(QStringLiteral("json"))) {
        out << OrderedJson(members);
        return Done;
    }
    // The text form leaves out the schema number, which serves readers of the JSON, and the
    // fields, which are printed below as KEY=VALUE lines in the order FieldValues gives.
    QJsonObject all;
    for (const auto& [key, value] : members) {
        if (key != QStringLiteral("schema") && key != QStringLiteral("fields")) {
            all.insert(key, value);
        }
    }
    out << AsText(all);
    if (only.isEmpty()) {
        out << QStringLiteral("fields:\n");
        for (const KeyValue& field : FieldValues(records)) {
            out << QStringLiteral("  ") << Q(field.Key) << QStringLiteral("=") << Q(field.Value)
                << u'\n';
        }
    }
    return Done;
}

// Takes the keys from FieldValues on blank records, so a field added there is listed without a
// change here. No state file is read.
int ListKeys(QTextStream& out) {
    StateRecords all;
    // Both parts are optional in the records; they are filled in so that their keys can be listed
    // too.
    all.Pokedex.emplace();
    all.Unown.emplace();
    for (const KeyValue& field : FieldValues(all)) {
        out << Q(field.Key) << u'\n';
    }
    // The names from here on are actions that `set` accepts, not fields with a value of their own,
    // so they are added by hand.
    for (const char* action : {"pokedex"}) {
        out << action << u'\n';
    }
    for (std::size_t m = 1; m <= L::PartySize; ++m) {
        // One arg() call replaces both occurrences of %1, so m = 2 gives party.2.stats and
        // party.2.exp.
        out << QStringLiteral("party.%1.stats\nparty.%1.exp\n").arg(m);
    }
    return Done;
}

// All edits are applied to one Editing in memory and written by a single Save at the end, so
// either every edit is accepted or the file is left alone.
int Set(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    Command command;
    SetUp(command, QStringLiteral("set"),
          Tr("Sets fields of a state by the editor's rules and saves it as the editor does, "
             "with a backup first.\n\nKeys (N a slot from 1, L a letter):\n  %1\n\nActions: "
             "party.N.stats=recalculate, party.N.exp=for-level, party.N.dvs=shiny, "
             "pokedex=all-caught|all-seen|none, bag.balls.ITEM=QUANTITY, "
             "bag.pc_items.ITEM=QUANTITY.")
              .arg([] {
                  QStringList patterns;
                  for (const std::string& pattern : KeyPatterns()) {
                      patterns << Q(pattern);
                  }
                  return patterns.join(QStringLiteral("\n  "));
              }()));
    command.Parser.addPositionalArgument(QStringLiteral("FILE"), Tr("The state file."));
    command.Parser.addPositionalArgument(QStringLiteral("KEY=VALUE"), Tr("The fields to set."),
                                         QStringLiteral("KEY=VALUE..."));
    command.Parser.addOption(
        {QStringLiteral("dry-run"), Tr("Print what would change, field by field; write nothing.")});
    command.Parser.addOption({QStringLiteral("list-keys"), Tr("Print every key, one a line.")});
    // Asked before Parse, which would demand a FILE and at least one edit. A command line that
    // does not parse falls through, and Parse then parses it again and reports the error.
    if (command.Parser.parse(arguments) && command.Parser.isSet(QStringLiteral("list-keys"))) {
        return ListKeys(out);
    }
    if (const auto status = Parse(command, arguments, 2, -1, out, err)) {
        return *status;
    }
    QStringList edits = command.Parser.positionalArguments();
    const QString name = edits.takeFirst();
    // The form of every edit is checked before the file is opened, so a mistyped one counts as
    // wrong use and not as a refusal.
    for (const QString& edit : edits) {
        if (!edit.contains(u'=')) {
            err << Tr("\"%1\" is no KEY=VALUE.").arg(edit) << u'\n'
                << Tr("Try \"velmora-cli set --help\".") << u'\n';
            return WrongUse;
        }
    }
    const Opened opened = Open(name);
    if (!Editable(opened, err)) {
        return Refused;
    }
    Editing editing = StartEditing(*opened.Load.Records);
    bool refused = false;
    // The loop goes on after a refusal so that one run reports every bad edit. Edits are applied
    // in the order given, each on top of the ones before it.
    for (const QString& edit : edits) {
        // Splits at the first '=' only: "a=b=c" gives the key "a" and the value "b=c".
        const QByteArray key = edit.section(u'=', 0, 0).toUtf8();
        const QByteArray value = edit.section(u'=', 1).toUtf8();
        const QString why = SetKey(editing, key.toStdString(), value.toStdString());
        if (!why.isEmpty()) {
            err << why << u'\n';
            refused = true;
        }
    }
    // Some edits may already have been applied to `editing`; returning here drops them along with
    // it.
    if (refused) {
        err << Tr("Nothing was written to \"%1\".").arg(name) << u'\n';
        return Refused;
    }
    return Save(opened, editing, command.Parser.isSet(QStringLiteral("dry-run")), out, err);
}

// How many bytes differ outside every field the editor knows (a byte past
// the end of the shorter file counts as differing).
qint64 OtherBytesDiffering(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    // First marks every byte that belongs to a known field, then counts the unmarked ones that
    // differ. With nothing marked, inputs of 10 and 12 bytes that agree in the first 10 give 2.
    const std::size_t size = std::max(a.size(), b.size());
    std::vector<bool> known(size, false);
    for (const Field& row : Fields) {
        for (std::size_t k = 0; k < row.Count; ++k) {
            // An element of Width 3 at offset 100 marks 100, 101 and 102. The test against `size`
            // comes before the write, so fields that lie past the end of a short file mark
            // nothing.
            for (std::size_t i = OffsetOf(row, k); i < OffsetOf(row, k) + row.Width && i < size;
                 ++i) {
                known[i] = true;
            }
        }
    }
    qint64 differing = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The two length tests must stay ahead of the comparison, which would otherwise read past
        // the end of the shorter input.
        if (!known[i] && (i >= a.size() || i >= b.size() || a[i] != b[i])) {
            ++differing;
        }
    }
    return differing;
}

// The status is Done whether or not the states differ; only a file that does not load gives
// Refused. A script must therefore read the output to learn of differences.
int Diff(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    Command command;
    SetUp(command, QStringLiteral("diff"),
          Tr("Names the fields in which two states differ, as the editor sees them, and counts "
             "the bytes that differ outside the known fields."));
    command.Parser.addPositionalArgument(QStringLiteral("A"), Tr("The first state file."));
    command.Parser.addPositionalArgument(QStringLiteral("B"), Tr("The second state file."));
    command.Parser.addOption({QStringLiteral("json"), Tr("JSON, as docs/cli.md describes it.")});
    if (const auto status = Parse(command, arguments, 2, 2, out, err)) {
        return *status;
    }
    const QStringList names = command.Parser.positionalArguments();
    const Opened a = Open(names[0]);
    const Opened b = Open(names[1]);
    for (const Opened* opened : {&a, &b}) {
        if (!opened->Load.Records) {
            err << Q(opened->Load.Error) << u'\n';
            return Refused;
        }
    }
    // Both sides are normalized first, so raw bytes that normalize to the same records do not
    // appear as field changes.
    const std::vector<FieldChange> changes =
        ChangedFields(NormalizeLoaded(*a.Load.Records), NormalizeLoaded(*b.Load.Records));
    // Counted over the bytes Open kept, so for files too large to keep only the first part is
    // compared.
    const qint64 other = OtherBytesDiffering(a.Bytes, b.Bytes);
    if (command.Parser.isSet(QStringLiteral("json"))) {
        QJsonArray fields;
        for (const FieldChange& change : changes) {
            fields.append(QJsonObject{{QStringLiteral("key"), Q(change.Key)},
                                      {QStringLiteral("a"), Q(change.Before)},
                                      {QStringLiteral("b"), Q(change.After)}});
        }
        out << OrderedJson({{QStringLiteral("schema"), SchemaVersion},
                            {QStringLiteral("a"), FileObject(a.Name, a.Bytes)},
                            {QStringLiteral("b"), FileObject(b.Name, b.Bytes)},
                            {QStringLiteral("fields"), fields},
                            {QStringLiteral("other_bytes"), other}});
        return Done;
    }
    PrintChanges(changes, out);
    // Calls translate directly because Tr has no count to pass: %n is replaced by the number, and
    // a translation can choose its plural form by it.
    out << QCoreApplication::translate("velmora-cli", "%n byte(s) differ outside the known fields.",
                                       nullptr, static_cast<int>(other))
        << u'\n';
    return Done;
}

int Check(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    Command command;
    SetUp(command, QStringLiteral("check"),
          Tr("Says what each file is, with the reasons, and any member hint. Exit status 0 "
             "when every file is a sound Gold/Silver state."));
    command.Parser.addPositionalArgument(QStringLiteral("FILE"), Tr("The state files."),
                                         QStringLiteral("FILE..."));
    if (const auto status = Parse(command, arguments, 1, -1, out, err)) {
        return *status;
    }
    // Starts as Done and is only ever lowered to Refused, so one bad file decides the status while
    // the files after it are still examined.
    int status = Done;
    for (const QString& name : command.Parser.positionalArguments()) {
        const Opened opened = Open(name);
        if (!opened.Load.Records) {
            // Goes to `out`, not `err`: for this command a file that does not load is a result
            // like the others and keeps its place in the list.
            out << Q(opened.Load.Error) << u'\n';
            status = Refused;
            continue;
        }
        out << Tr("%1: %2").arg(name, KindWords(opened.Kind)) << u'\n';
        for (const std::string& reason : opened.Kind.Reasons) {
            out << QStringLiteral("  ") << Q(reason) << u'\n';
        }
        // Hints about members are given for Gold/Silver states alone; for other kinds the loop
        // moves on before the records are interpreted.
        if (opened.Kind.Kind != StateKind::GoldSilver) {
            status = Refused;
            continue;
        }
        for (const QJsonValue& hint : MemberHintLines(NormalizeLoaded(*opened.Load.Records))) {
            out << QStringLiteral("  ") << hint.toString() << u'\n';
        }
    }
    return status;
}

// A slot number 1..6 of an option or argument, or why not.
std::optional<std::size_t> SlotOf(const QString& text, std::size_t last, QTextStream& err) {
    bool ok = false;
    const int n = text.toInt(&ok);
    // Takes the number as people count and returns an index from 0: with `last` 3, "3" gives 2,
    // while "0", "4" and "x" are refused. Testing n < 1 first keeps a negative number out of the
    // unsigned cast.
    if (!ok || n < 1 || static_cast<std::size_t>(n) > last) {
        err << Tr("\"%1\" is no member: a number from 1 to %2 is needed.").arg(text).arg(last)
            << u'\n';
        return std::nullopt;
    }
    return static_cast<std::size_t>(n - 1);
}

// Where a member that comes in goes: onto --slot's tab, else after the last.
std::optional<MemberPlace> PlaceFor(const Command& command, const StateRecords& records,
                                    QTextStream& err) {
    // With --slot any tab up to the party's full size is accepted, not just the occupied ones.
    // PlaceOnTab then decides between replacing a member and adding one.
    if (command.Parser.isSet(QStringLiteral("slot"))) {
        const auto slot = SlotOf(command.Parser.value(QStringLiteral("slot")), L::PartySize, err);
        if (!slot) {
            return std::nullopt;
        }
        return PlaceOnTab(records, *slot);
    }
    // Only reached without --slot. A full party leaves no place after the last member, and the
    // command asks for a slot instead of choosing a member to overwrite.
    if (PartyCountOf(records) >= L::PartySize) {
        err << Tr("The party is full: give --slot N to put the member in place of member N.")
            << u'\n';
        return std::nullopt;
    }
    return PlaceAfterLast(records, 0);
}

// Index counts from 0 and the words from 1, so Index 2 reads "replaces #3" or "as #3".
QString PlaceWords(const MemberPlace& place) {
    return place.Replace ? Tr("replaces #%1").arg(place.Index + 1)
                         : Tr("as #%1").arg(place.Index + 1);
}

// Gets the whole command line, unlike the other handlers, and picks the operation out of it.
// `import` and `new` both end in PlaceFor, PutMember and Save; `export` writes a separate file and
// never changes the state.
int Member(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QString what = arguments.value(2);
    QStringList rest = arguments;
    // Leaves the program name first, as the parser expects: [program, member, import, A, B]
    // becomes [program, A, B]. The min covers a missing operation, where only "member" is there to
    // remove.
    rest.remove(1, std::min<qsizetype>(2, rest.size() - 1)); // "member" and the operation
    Command command;
    if (what == QStringLiteral("export")) {
        SetUp(command, QStringLiteral("member export"),
              Tr("Writes party member N as a .pk2 file, as Party > Export Member does."));
        command.Parser.addPositionalArgument(QStringLiteral("FILE"), Tr("The state file."));
        command.Parser.addPositionalArgument(QStringLiteral("N"), Tr("The member, 1 to 6."));
        command.Parser.addPositionalArgument(QStringLiteral("OUT.pk2"), Tr("The file to write."));
        if (const auto status = Parse(command, rest, 3, 3, out, err)) {
            return *status;
        }
        // The operation is put in front so that the positional arguments count from 1: args[1] is
        // the state file, args[2] the next argument.
        const QStringList args = QStringList{what} + command.Parser.positionalArguments();
        const Opened opened = Open(args[1]);
        if (!Editable(opened, err)) {
            return Refused;
        }
        const StateRecords records = NormalizeLoaded(*opened.Load.Records);
        const std::size_t count = PartyCountOf(records);
        if (count == 0) {
            err << Tr("\"%1\" has no party member to export.").arg(args[1]) << u'\n';
            return Refused;
        }
        // The limit is the number of members present, not the party's full size, so an empty place
        // cannot be exported.
        const auto slot = SlotOf(args[2], count, err);
        if (!slot) {
            return Refused;
        }
        const Pk2Bytes bytes = EncodePk2(MemberAt(records, *slot));
        // Written directly and not through Save, so the output file gets no backup and no
        // comparison with the disk.
        const fileio::WholeWrite written = fileio::WriteSmallFile(PathOf(args[3]), bytes);
        if (!written.Ok) {
            err << Tr("Cannot write \"%1\": %2.").arg(args[3], Q(written.Reason))
                << (written.PartlyWritten ? Tr(" The file may be partly written.") : QString())
                << u'\n';
            return Refused;
        }
        out << Tr("Exported #%1 to \"%2\".").arg(*slot + 1).arg(args[3]) << u'\n';
        return Done;
    }
    if (what == QStringLiteral("import")) {
        SetUp(command, QStringLiteral("member import"),
              Tr("Puts the member of a .pk2 file into the party, as Party > Import Member does: "
                 "after the last member, or onto member tab N with --slot."));
        command.Parser.addPositionalArgument(QStringLiteral("FILE"), Tr("The state file."));
        command.Parser.addPositionalArgument(QStringLiteral("IN.pk2"), Tr("The member's file."));
        command.Parser.addOption({QStringLiteral("slot"),
                                  Tr("In place of member N, or after the last member when N "
                                     "is past the count."),
                                  QStringLiteral("N")});
        if (const auto status = Parse(command, rest, 2, 2, out, err)) {
            return *status;
        }
        const QStringList args = QStringList{what} + command.Parser.positionalArguments();
        const Opened opened = Open(args[1]);
        if (!Editable(opened, err)) {
            return Refused;
        }
        const Pk2Result member = ReadMemberFile(PathOf(args[2]));
        if (!member.Member) {
            err << Q(member.Error) << u' ' << Tr("Nothing was written.") << u'\n';
            return Refused;
        }
        Editing editing = StartEditing(*opened.Load.Records);
        const auto place = PlaceFor(command, editing.Records, err);
        // The order of the tests matters: *place may be read only once it is known to be set.
        // PlaceFor has already printed its own reason, so the message below just adds that nothing
        // was written.
        if (!place || !PutMember(editing.Records, *place, *member.Member)) {
            err << Tr("Nothing was written.") << u'\n';
            return Refused;
        }
        out << Tr("The member comes in %1.").arg(PlaceWords(*place)) << u'\n';
        if (member.TakenOutOfBox) {
            out << Tr("It came in box form and was taken out of it as the game does.") << u'\n';
        }
        return Save(opened, editing, false, out, err);
    }
    if (what == QStringLiteral("new")) {
        SetUp(command, QStringLiteral("member new"),
              Tr("Makes a new member as the game does when it gives one, as Party > New Member "
                 "does, and puts it after the last member (or onto member tab N with --slot)."));
        command.Parser.addPositionalArgument(QStringLiteral("FILE"), Tr("The state file."));
        command.Parser.addPositionalArgument(QStringLiteral("SPECIES"),
                                             Tr("Its name or number, 1 to 251."));
        command.Parser.addPositionalArgument(QStringLiteral("LEVEL"), Tr("1 to 100."));
        command.Parser.addOption({QStringLiteral("nickname"),
                                  Tr("Up to 10 of the game's characters (default: the game's "
                                     "spelling of the species)."),
                                  QStringLiteral("NAME")});
        command.Parser.addOption({QStringLiteral("dvs"),
                                  Tr("random (the default), max, shiny, or A,D,S,C from 0 to 15."),
                                  QStringLiteral("DVS"), QStringLiteral("random")});
        command.Parser.addOption({QStringLiteral("item"), Tr("The held item, by name or number."),
                                  QStringLiteral("ITEM")});
        command.Parser.addOption({QStringLiteral("slot"),
                                  Tr("In place of member N, or after the last member when N "
                                     "is past the count."),
                                  QStringLiteral("N")});
        if (const auto status = Parse(command, rest, 3, 3, out, err)) {
            return *status;
        }
        const QStringList args = QStringList{what} + command.Parser.positionalArguments();
        const Opened opened = Open(args[1]);
        if (!Editable(opened, err)) {
            return Refused;
        }
        // The species, the level and the held item are read as `set` reads
        // a member's; a scratch member takes them.
        Editing scratch = StartEditing(*opened.Load.Records);
        // Setting the species on the scratch member lets SetKey accept a name as well as a number;
        // the line after reads back the number it settled on.
        const QString speciesWhy =
            SetKey(scratch, "party.1.species", args[2].toUtf8().toStdString());
        const int species = scratch.Records.Party[0].Species();
        bool levelOk = false;
        const int level = args[3].toInt(&levelOk);
        // Problems with the species, level, item, DVs and nickname are collected and reported
        // together further down, before anything is made.
        QStringList refusals;
        // The range is tested even when SetKey raised no objection, because the number is later
        // narrowed to a byte and handed to NewMember.
        if (!speciesWhy.isEmpty() || species < 1 ||
            species > static_cast<int>(rules::SpeciesCount)) {
            refusals << Tr("SPECIES \"%1\": one of the 251 species is needed, by name or number")
                            .arg(args[2]);
        }
        if (!levelOk || level < rules::LevelMinimum || level > rules::LevelMaximum) {
            refusals << Tr("LEVEL \"%1\": a number from 1 to 100 is needed").arg(args[3]);
        }
        rules::NewMemberChoices choices;
        if (command.Parser.isSet(QStringLiteral("item"))) {
            const QString itemWhy =
                SetKey(scratch, "party.1.item",
                       command.Parser.value(QStringLiteral("item")).toUtf8().toStdString());
            if (!itemWhy.isEmpty()) {
                refusals << QStringLiteral("--item: ") + itemWhy;
            }
            choices.HeldItem = scratch.Records.Party[0].HeldItem();
        }
        const QString dvs = command.Parser.value(QStringLiteral("dvs"));
        QRandomGenerator* random = QRandomGenerator::global();
        // bounded(16) excludes its limit, so each draw is from 0 to 15.
        const auto draw = [random] { return static_cast<int>(random->bounded(16)); };
        // `shiny` draws four values too and differs only in the flag, which leaves it to NewMember
        // to bring the two together.
        if (dvs == QStringLiteral("random") || dvs == QStringLiteral("shiny")) {
            choices.Dvs = {draw(), draw(), draw(), draw()};
            choices.Shiny = dvs == QStringLiteral("shiny");
        } else if (dvs == QStringLiteral("max")) {
            choices.Dvs = {15, 15, 15, 15};
        } else {
            const QStringList parts = dvs.split(u',');
            std::vector<int> values;
            for (const QString& part : parts) {
                bool ok = false;
                const int v = part.toInt(&ok);
                if (ok && v >= 0 && v <= rules::DvMaximum) {
                    values.push_back(v);
                }
            }
            // Both counts are needed: "1,2,x,4" has four parts but three good values, and
            // "1,2,3,4,x" has four good values but five parts.
            if (parts.size() != 4 || values.size() != 4) {
                refusals << Tr("--dvs \"%1\": random, max, shiny or four numbers from 0 to 15 "
                               "(A,D,S,C) are needed")
                                .arg(dvs);
            } else {
                choices.Dvs = {values[0], values[1], values[2], values[3]};
            }
        }
        if (command.Parser.isSet(QStringLiteral("nickname"))) {
            // UTF-32 gives one element per code point, so the length limit and the font test apply
            // to whole characters and not to halves of a surrogate pair.
            const std::u32string chars =
                command.Parser.value(QStringLiteral("nickname")).toStdU32String();
            if (chars.empty() || chars.size() > L::NicknameLength ||
                !std::all_of(chars.begin(), chars.end(), IsGameFontCharacter)) {
                refusals << Tr("--nickname: a name of 1 to %1 of the game's characters is needed")
                                .arg(L::NicknameLength);
            } else {
                // The limit on what may be typed is NicknameLength, while the encoded form is
                // asked for at NicknameWidth. The array starts zeroed, so bytes the encoded text
                // does not cover are defined.
                const std::string encoded = EncodeGameText(chars, L::NicknameWidth);
                GameNickname nickname{};
                std::copy(encoded.begin(), encoded.end(), nickname.begin());
                choices.Nickname = nickname;
            }
        }
        // Nothing below runs with a refused choice, so the values parsed above need no second
        // check.
        if (!refusals.isEmpty()) {
            err << refusals.join(u'\n') << u'\n' << Tr("Nothing was written.") << u'\n';
            return Refused;
        }
        // Starts again from the loaded records. The scratch copy has its first member's species,
        // and perhaps its item, overwritten, and saving it would damage that member.
        Editing editing = StartEditing(*opened.Load.Records);
        const std::optional<MemberRecord> member = rules::NewMember(
            static_cast<std::uint8_t>(species), level, choices, PlayerOf(editing.Records));
        const auto place = PlaceFor(command, editing.Records, err);
        // The member is tested before it is used, since NewMember can return nothing, and
        // PutMember runs only when both the member and its place exist.
        if (!member || !place || !PutMember(editing.Records, *place, *member)) {
            err << Tr("Nothing was written.") << u'\n';
            return Refused;
        }
        out << Tr("The new member comes in %1.").arg(PlaceWords(*place)) << u'\n';
        return Save(opened, editing, false, out, err);
    }
    // Reached when no operation matched. An absent one and an unknown one get different words but
    // the same WrongUse status.
    err << (what.isEmpty() ? Tr("member needs an operation: export, import or new.")
                           : Tr("\"%1\" is no member operation: export, import or new.").arg(what))
        << u'\n' << Tr("Try \"velmora-cli --help\".") << u'\n';
    return WrongUse;
}

// Run prints this to `out` when help is asked for and to `err` after a wrong command. The commands
// and exit statuses named in it are written by hand, so a change to Run's dispatch or to the
// status values must be repeated here.
QString Usage() {
    return Tr("Usage: velmora-cli COMMAND [ARGUMENTS]\n"
              "Shows and edits the state files of Pok\u00e9mon Gold and Silver that HelloGB "
              "writes, by the rules of the Velmora editor.\n\n"
              "Commands:\n"
              "  show FILE [--json] [--only SECTION]   what the editor knows of a state\n"
              "  set FILE KEY=VALUE... [--dry-run]     set fields and save, with a backup\n"
              "  diff A B [--json]                     the fields in which two states differ\n"
              "  check FILE...                         what each file is, with the reasons\n"
              "  member export FILE N OUT.pk2          write member N as a .pk2 file\n"
              "  member import FILE IN.pk2 [--slot N]  put a .pk2 member into the party\n"
              "  member new FILE SPECIES LEVEL [...]   make a member as the game does\n\n"
              "Each command takes --help. Exit status: 0 done, 1 refused (with the reason), "
              "2 a wrong command line.\n");
}

} // namespace

// Expects the program name at index 0. value(1) gives an empty string when no command follows,
// which matches no branch and ends in the message at the bottom.
int Run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QString command = arguments.value(1);
    // Drops only the command, so [program, show, FILE] becomes [program, FILE]. The program name
    // must stay because QCommandLineParser skips the first element of the list it parses.
    const QStringList rest = arguments.mid(0, 1) + arguments.mid(2);
    if (command == QStringLiteral("show")) {
        return Show(rest, out, err);
    }
    if (command == QStringLiteral("set")) {
        return Set(rest, out, err);
    }
    if (command == QStringLiteral("diff")) {
        return Diff(rest, out, err);
    }
    if (command == QStringLiteral("check")) {
        return Check(rest, out, err);
    }
    if (command == QStringLiteral("member")) {
        // Passes the full list, since Member looks for its operation at index 2 and strips both
        // words itself.
        return Member(arguments, out, err);
    }
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") ||
        command == QStringLiteral("help")) {
        out << Usage();
        return Done;
    }
    if (command == QStringLiteral("--version")) {
        out << QStringLiteral("velmora-cli %1\n").arg(QCoreApplication::applicationVersion());
        return Done;
    }
    // The usage goes to `err` here, so output piped from a mistyped command stays empty.
    err << (command.isEmpty() ? Tr("No command given.") : Tr("\"%1\" is no command.").arg(command))
        << u'\n' << Usage();
    return WrongUse;
}

} // namespace velmora::cli
