// What the command line shows of a state, as JSON (the schema of
// docs/cli.md) and as readable text made from the same values.
#pragma once

#include "state/recognize.h"
#include "state/records.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

namespace velmora::cli {

// The version of the JSON schema; it grows by new members only.
inline constexpr int SchemaVersion = 1;

// The sections of `show`, in their order. The day-care and the beasts are
// null when the file ends before them, the boxes when the state holds no
// copy of the cartridge's memory.
inline const QStringList& Sections() {
    static const QStringList sections = {QStringLiteral("trainer"), QStringLiteral("party"),
                                         QStringLiteral("bag"),     QStringLiteral("pokedex"),
                                         QStringLiteral("daycare"), QStringLiteral("beasts"),
                                         QStringLiteral("boxes")};
    return sections;
}

// "gold-silver", "crystal" or "unknown".
QString KindName(StateKind kind);
// What the file is: path, size, kind and reasons.
QJsonObject FileObject(const QString& path, std::span<const std::uint8_t> bytes);

// One section of the records (one of Sections() but the boxes).
QJsonValue Section(const StateRecords& records, const QString& name);
// The PC boxes of the one copy of the cartridge's memory found in the
// state's bytes (as the window finds it), or null when there is none.
QJsonValue BoxesSection(const StateRecords& records, std::span<const std::uint8_t> bytes);
// Every member hint of the members within the party count: "#2: …".
QJsonArray MemberHintLines(const StateRecords& records);
// Every settable key and its value (FieldValues).
QJsonObject FieldsObject(const StateRecords& records);

// The object as indented lines of text: "name: value", arrays of objects as
// numbered entries, in the object's order of keys as given by order (keys
// not in it follow in their own order).
QString AsText(const QJsonObject& object);

} // namespace velmora::cli
