/*
 * Turns the records of a state into JSON, one function per section, and prints any such JSON as
 * indented text. Section picks a builder by name; BoxesSection stands apart because the boxes are
 * read from the file's bytes, not from the records. AsText walks a finished object through
 * AppendText and AppendValue, which call each other for nested values, so the text and the JSON
 * come from the same data. Slots, boxes and badges are counted from 0 in the code and shown from
 * 1. A part that the records or the file do not hold becomes a JSON null, which the text shows as
 * "-".
 */
#include "cli/report.h"

#include "cli/keys.h"
#include "codecs/basedata.h"
#include "codecs/gamerules.h"
#include "state/bag.h"
#include "state/cartridgefile.h"
#include "state/daycare.h"
#include "state/daycarehints.h"
#include "state/fields.h"
#include "state/memberhints.h"
#include "state/party.h"
#include "state/roaming.h"
#include "state/trainer.h"

#include <QCoreApplication>

namespace velmora::cli {

namespace {

namespace L = layout;

// Passes the length along, since a string_view need not end in a zero byte. The bytes are read as
// UTF-8.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The value of one table row as text. The key must name a row of the field table, as the result of
// FindRow is dereferenced without a check. The index counts from 0, unlike the dotted keys of the
// command line: the name of box 4 is index 3 here.
QString Text(const StateRecords& records, std::string_view key, std::size_t index = 0) {
    return Q(ValueText(records, *FindRow(key), index));
}

// Builds the {number, name} pair that Inline prints on one line. Callers may insert more members
// (pp, quantity); the object then no longer has exactly two and is printed by the entry branch of
// AppendValue.
QJsonObject Named(int number, const std::string& name) {
    return {{QStringLiteral("number"), number}, {QStringLiteral("name"), Q(name)}};
}

const char* BattleName(std::uint8_t mode) {
    // Has no default, so a compiler that warns about unhandled enumerators points here when Battle
    // grows. Unknown, and a value outside the enumerators, leave the switch and read "unknown".
    switch (trainer::BattleOf(mode)) {
    case trainer::Battle::None:
        return "none";
    case trainer::Battle::Wild:
        return "wild";
    case trainer::Battle::Trainer:
        return "trainer";
    case trainer::Battle::Unknown:
        break;
    }
    return "unknown";
}

QJsonObject TrainerSection(const StateRecords& r) {
    // Built once for the three options below, whose words come from here so that the report spells
    // them as `set` takes them back.
    const std::vector<KeyValue> fields = FieldValues(r);
    const auto value = [&](std::string_view key) {
        for (const KeyValue& field : fields) {
            if (field.Key == key) {
                return Q(field.Value);
            }
        }
        // A key that is not among the fields gives an empty string, not an error, so a renamed key
        // shows up only as a blank option.
        return QString();
    };
    QJsonArray badges;
    // Badge b is bit index b from 0 and is listed as b + 1: with only the first and third held,
    // the array is [1, 3].
    for (std::size_t b = 0; b < L::BadgeCount; ++b) {
        if (bag::HasBadge(r.Badges, b)) {
            badges.append(static_cast<int>(b + 1));
        }
    }
    QJsonArray boxNames;
    for (std::size_t b = 0; b < L::BoxCount; ++b) {
        boxNames.append(Text(r, "box.name", b));
    }
    const trainer::MomMode mom = trainer::ReadMomMode(r.MomMode);
    // The order written here is lost, as QJsonObject keeps its members sorted by key; TextOrder
    // brings an order back for the text. Unown is null when the records lack it, which differs
    // from an order that is there but empty.
    return {
        {QStringLiteral("name"), Text(r, "player.name")},
        {QStringLiteral("id"), static_cast<int>(r.PlayerId)},
        {QStringLiteral("money"), static_cast<int>(r.Money)},
        {QStringLiteral("rival"), Text(r, "rival.name")},
        {QStringLiteral("play_time"), QJsonObject{{QStringLiteral("hours"), r.PlayTime.Hours},
                                                  {QStringLiteral("minutes"), r.PlayTime.Minutes}}},
        {QStringLiteral("coins"), static_cast<int>(r.Coins)},
        {QStringLiteral("badges"), badges},
        {QStringLiteral("options"),
         QJsonObject{{QStringLiteral("text_speed"), value("trainer.options.text_speed")},
                     {QStringLiteral("text_delay"), trainer::TextDelay(r.Options)},
                     {QStringLiteral("battle_scene"), value("trainer.options.battle_scene")},
                     {QStringLiteral("battle_style"), value("trainer.options.battle_style")}}},
        {QStringLiteral("mom"),
         QJsonObject{{QStringLiteral("savings"), static_cast<int>(r.MomSavings)},
                     {QStringLiteral("saving"), mom.Saving},
                     {QStringLiteral("arrangement"), mom.Arrangement}}},
        {QStringLiteral("battle"), QString::fromLatin1(BattleName(r.BattleMode))},
        {QStringLiteral("current_box"), r.CurrentBox + 1},
        {QStringLiteral("box_names"), boxNames},
        {QStringLiteral("unown"),
         r.Unown ? QJsonValue(Q(trainer::UnownOrderText(*r.Unown))) : QJsonValue(QJsonValue::Null)},
    };
}

// Four of the values are stored; the HP one is computed from them by HpDv, so it cannot be changed
// on its own.
QJsonObject DvsObject(const rules::Dvs& dvs) {
    return {{QStringLiteral("attack"), dvs.Attack},
            {QStringLiteral("defense"), dvs.Defense},
            {QStringLiteral("speed"), dvs.Speed},
            {QStringLiteral("special"), dvs.Special},
            {QStringLiteral("hp"), rules::HpDv(dvs)}};
}

// One party member as JSON, with k counted from 0 and expected to be below the party count. Stored
// values (level, stats, HP) are shown as they stand, beside values worked out from the record
// (experience_level, gender, shiny, hidden_power), so a mismatch between the two kinds stays
// visible.
QJsonObject MemberObject(const StateRecords& r, std::size_t k) {
    const MemberRecord m = MemberAt(r, k);
    const PartyMon& mon = m.Mon;
    // Empty when the species number has no base data. What depends on it, gender and
    // experience_level, then stays null; the rest of the member is still reported.
    const auto species = rules::FindSpecies(mon.Species());
    const rules::Dvs dvs = mon.Dvs();
    QJsonArray moves;
    for (std::size_t n = 0; n < L::mon::MoveSlots; ++n) {
        const std::uint8_t move = mon.Move(n);
        QJsonObject entry = Named(move, MoveName(move));
        entry.insert(QStringLiteral("pp"), mon.CurrentPp(n));
        entry.insert(QStringLiteral("pp_ups"), mon.PpUps(n));
        // The maximum needs the base PP of the move and the PP Ups of this slot. A move number
        // without base PP gets a null max_pp, while its stored pp and pp_ups are still shown.
        const std::optional<int> base = rules::BasePp(move);
        entry.insert(QStringLiteral("max_pp"),
                     base ? QJsonValue(rules::MaxPp(*base, mon.PpUps(n))) : QJsonValue());
        moves.append(entry);
    }
    const rules::StatExperience statExp = mon.StatExperience();
    const rules::Stats stats = mon.Stats();
    const rules::HiddenPower power = rules::HiddenPowerOf(dvs);
    const MemberStatus status = mon.Status();
    // Null until set, as the gender follows from the DVs and the gender ratio of the species, and
    // the ratio is known only when the species is.
    QJsonValue gender;
    if (species) {
        switch (rules::GenderOf(dvs, species->GenderRatio)) {
        case rules::Gender::Male:
            gender = QStringLiteral("male");
            break;
        case rules::Gender::Female:
            gender = QStringLiteral("female");
            break;
        case rules::Gender::Genderless:
            gender = QStringLiteral("genderless");
            break;
        }
    }
    // A state that is neither None nor Infected reads "cured", so a new enumerator of Pokerus
    // would fall under that word until it is given its own.
    const char* pokerus = mon.PokerusState() == PartyMon::Pokerus::None       ? "none"
                          : mon.PokerusState() == PartyMon::Pokerus::Infected ? "infected"
                                                                              : "cured";
    // The level that the experience gives under the growth rate of the species. It is kept apart
    // from "level", the stored one, because the two can differ.
    QJsonValue expLevel;
    if (species) {
        expLevel = rules::LevelForExperience(species->Growth, mon.Experience());
    }
    // The roster entry is separate from the species in the member's record: for an egg the roster
    // reads "Egg" while "species" still names what the record holds. The Unown letter counts from
    // 1, so 3 gives 'A' + 3 - 1 = 'C'; it is worked out from the DVs for members of other species
    // too. The status is given both split into its conditions and as the raw byte.
    return {
        {QStringLiteral("slot"), static_cast<int>(k + 1)},
        {QStringLiteral("roster"),
         Named(m.Roster, m.Roster == L::EggSpecies ? std::string("Egg") : SpeciesName(m.Roster))},
        {QStringLiteral("species"), Named(mon.Species(), SpeciesName(mon.Species()))},
        {QStringLiteral("nickname"), Text(r, "party.nickname", k)},
        {QStringLiteral("ot_name"), Text(r, "party.ot_name", k)},
        {QStringLiteral("ot_id"), mon.TrainerId()},
        {QStringLiteral("item"), Named(mon.HeldItem(), ItemName(mon.HeldItem()))},
        {QStringLiteral("level"), mon.Level()},
        {QStringLiteral("experience"), static_cast<qint64>(mon.Experience())},
        {QStringLiteral("experience_level"), expLevel},
        {QStringLiteral("moves"), moves},
        {QStringLiteral("hp"), mon.Hp()},
        {QStringLiteral("stats"),
         QJsonObject{{QStringLiteral("max_hp"), stats.MaxHp},
                     {QStringLiteral("attack"), stats.Attack},
                     {QStringLiteral("defense"), stats.Defense},
                     {QStringLiteral("speed"), stats.Speed},
                     {QStringLiteral("special_attack"), stats.SpecialAttack},
                     {QStringLiteral("special_defense"), stats.SpecialDefense}}},
        {QStringLiteral("stat_exp"), QJsonObject{{QStringLiteral("hp"), statExp[0]},
                                                 {QStringLiteral("attack"), statExp[1]},
                                                 {QStringLiteral("defense"), statExp[2]},
                                                 {QStringLiteral("speed"), statExp[3]},
                                                 {QStringLiteral("special"), statExp[4]}}},
        {QStringLiteral("dvs"), DvsObject(dvs)},
        {QStringLiteral("shiny"), rules::IsShiny(dvs)},
        {QStringLiteral("gender"), gender},
        {QStringLiteral("unown_letter"), QString(QChar(u'A' + rules::UnownLetter(dvs) - 1))},
        {QStringLiteral("hidden_power"),
         QJsonObject{{QStringLiteral("type"), Q(rules::HiddenPowerTypeName(power.Type))},
                     {QStringLiteral("power"), power.Power}}},
        {QStringLiteral("happiness"), mon.Happiness()},
        {QStringLiteral("pokerus"),
         QJsonObject{{QStringLiteral("strain"), mon.PokerusStrain()},
                     {QStringLiteral("days"), mon.PokerusDays()},
                     {QStringLiteral("state"), QString::fromLatin1(pokerus)}}},
        {QStringLiteral("status"), QJsonObject{{QStringLiteral("sleep"), status.SleepTurns},
                                               {QStringLiteral("poison"), status.Poison},
                                               {QStringLiteral("burn"), status.Burn},
                                               {QStringLiteral("freeze"), status.Freeze},
                                               {QStringLiteral("paralysis"), status.Paralysis},
                                               {QStringLiteral("byte"), mon.Byte(L::mon::Status)}}},
    };
}

// The hints for the member in slot k. Loaded is set to the same record as Shown, since a report
// has no edits to compare. The function handed over is how the hints name a species: 25 becomes
// "25-Pikachu".
std::vector<MemberHint> HintsOf(const StateRecords& r, std::size_t k) {
    HintContext context;
    context.Shown = MemberAt(r, k);
    context.Loaded = context.Shown;
    context.Player = PlayerOf(r);
    context.BattleMode = r.BattleMode;
    return MemberHints(context, [](std::uint8_t species) {
        return std::to_string(species) + "-" + SpeciesName(species);
    });
}

// Members are taken from the slots below the count that PartyCountOf gives. The hints are added
// here and not in MemberObject, as they also need the player and the battle mode. Slots without a
// showable member are listed by number, from 1.
QJsonObject PartySection(const StateRecords& r) {
    QJsonArray members;
    const std::size_t count = PartyCountOf(r);
    for (std::size_t k = 0; k < count; ++k) {
        QJsonObject member = MemberObject(r, k);
        QJsonArray hints;
        for (const MemberHint& hint : HintsOf(r, k)) {
            hints.append(Q(hint.Text));
        }
        member.insert(QStringLiteral("hints"), hints);
        members.append(member);
    }
    QJsonArray empty;
    for (const std::size_t slot : SlotsWithoutMember(r)) {
        empty.append(static_cast<int>(slot + 1));
    }
    return {{QStringLiteral("count"), static_cast<int>(count)},
            {QStringLiteral("empty_slots"), empty},
            {QStringLiteral("members"), members}};
}

// Reads a pocket kept as raw bytes. Both the shown count and the number of entries come from the
// same reading, so they agree, unlike the pack and the key items in BagSection, whose stored count
// is shown even when fewer entries are listed.
QJsonObject Pocket(std::span<const std::uint8_t> pocket) {
    const bag::PocketReading reading = bag::ReadPocket(pocket);
    QJsonArray entries;
    for (std::size_t k = 0; k < reading.Count; ++k) {
        const ItemSlot slot = bag::PocketSlot(pocket, k);
        QJsonObject entry = Named(slot.Item, ItemName(slot.Item));
        entry.insert(QStringLiteral("quantity"), slot.Quantity);
        entries.append(entry);
    }
    return {{QStringLiteral("count"), static_cast<int>(reading.Count)},
            {QStringLiteral("capacity"), static_cast<int>(bag::PocketCapacity(pocket))},
            {QStringLiteral("slots"), entries}};
}

QJsonObject BagSection(const StateRecords& r) {
    QJsonArray pack;
    // The stored count may be larger than the pocket, so the loop stops at its last slot. With a
    // count of 255 the report shows 255 as the count but lists PackSlotCount entries; without the
    // limit the loop would read past the array.
    for (std::size_t k = 0; k < std::min<std::size_t>(r.PackCount, L::PackSlotCount); ++k) {
        const ItemSlot& slot = r.PackItems.Slots[k];
        QJsonObject entry = Named(slot.Item, ItemName(slot.Item));
        entry.insert(QStringLiteral("quantity"), slot.Quantity);
        pack.append(entry);
    }
    QJsonArray keys;
    // The same limit as for the pack. Key items have no quantity, so an entry is a plain {number,
    // name} and prints on one line.
    for (std::size_t k = 0; k < std::min<std::size_t>(r.KeyCount, L::KeyEntryCount); ++k) {
        keys.append(Named(r.KeyItems.Entries[k], KeyItemName(r.KeyItems.Entries[k])));
    }
    QJsonArray machines;
    // The array holds one quantity per machine, not item numbers; MachineItem turns the index into
    // the item. Machines with quantity 0 are left out, so the position in the output says nothing
    // about the index in the array.
    for (std::size_t k = 0; k < L::TmHmCount; ++k) {
        if (r.TmHm[k] != 0) {
            const std::uint8_t item = bag::MachineItem(k);
            QJsonObject entry = Named(item, ItemName(item));
            entry.insert(QStringLiteral("quantity"), r.TmHm[k]);
            machines.append(entry);
        }
    }
    // Held asks for records that are not const, while a report gets them const. The spans go
    // straight to Pocket, which takes them as const bytes and only reads; keep it so, as a write
    // through them would change the caller's records.
    auto& held = const_cast<StateRecords&>(r);
    return {{QStringLiteral("pack"),
             QJsonObject{{QStringLiteral("count"), r.PackCount}, {QStringLiteral("slots"), pack}}},
            {QStringLiteral("keys"),
             QJsonObject{{QStringLiteral("count"), r.KeyCount}, {QStringLiteral("items"), keys}}},
            {QStringLiteral("balls"), Pocket(FindRow("bag.balls")->Held(held, 0))},
            {QStringLiteral("pc_items"), Pocket(FindRow("bag.pc_items")->Held(held, 0))},
            {QStringLiteral("tm_hm"), machines}};
}

// Null when the records hold no Pokédex, which is not the same as one with nothing caught: that
// gives counts of 0 and empty lists.
QJsonValue PokedexSection(const StateRecords& r) {
    if (!r.Pokedex) {
        return QJsonValue::Null;
    }
    QJsonArray caught;
    QJsonArray seen;
    // Counts species numbers, which start at 1, and includes the last one. The shown counts are
    // the lengths of the two lists, so they cannot disagree with them.
    for (int s = 1; s <= static_cast<int>(rules::SpeciesCount); ++s) {
        if (bag::PokedexBit(r.Pokedex->Caught, s)) {
            caught.append(s);
        }
        if (bag::PokedexBit(r.Pokedex->Seen, s)) {
            seen.append(s);
        }
    }
    return QJsonObject{{QStringLiteral("caught_count"), caught.size()},
                       {QStringLiteral("seen_count"), seen.size()},
                       {QStringLiteral("caught"), caught},
                       {QStringLiteral("seen"), seen}};
}

// The order in which text shows the members of an object.
const QStringList& TextOrder() {
    // Needed because QJsonObject sorts its members by key. One list serves objects of every kind,
    // so moving a key changes its place wherever it occurs. Keys missing here are still printed,
    // after the listed ones (see AppendText). It is built on the first call and kept.
    static const QStringList order = {
        QStringLiteral("file"),
        QStringLiteral("size"),
        QStringLiteral("kind"),
        QStringLiteral("reasons"),
        QStringLiteral("slot"),
        QStringLiteral("roster"),
        QStringLiteral("species"),
        QStringLiteral("nickname"),
        QStringLiteral("ot_name"),
        QStringLiteral("ot_id"),
        QStringLiteral("number"),
        QStringLiteral("name"),
        QStringLiteral("item"),
        QStringLiteral("level"),
        QStringLiteral("experience"),
        QStringLiteral("experience_level"),
        QStringLiteral("moves"),
        QStringLiteral("hp"),
        QStringLiteral("stats"),
        QStringLiteral("count"),
        QStringLiteral("id"),
        QStringLiteral("money"),
        QStringLiteral("rival"),
        QStringLiteral("play_time"),
        QStringLiteral("hours"),
        QStringLiteral("minutes"),
        QStringLiteral("trainer"),
        QStringLiteral("party"),
        QStringLiteral("bag"),
        QStringLiteral("pokedex"),
        QStringLiteral("daycare"),
        QStringLiteral("beasts"),
        QStringLiteral("boxes"),
        QStringLiteral("hints"),
        QStringLiteral("member_hints"),
        QStringLiteral("pack"),
        QStringLiteral("keys"),
        QStringLiteral("balls"),
        QStringLiteral("pc_items"),
        QStringLiteral("tm_hm"),
        QStringLiteral("caught_count"),
        QStringLiteral("seen_count"),
        QStringLiteral("max_hp"),
        QStringLiteral("attack"),
        QStringLiteral("defense"),
        QStringLiteral("speed"),
        QStringLiteral("special_attack"),
        QStringLiteral("special_defense"),
    };
    return order;
}

// The text of a single value. Objects and arrays give an empty string, and Flat relies on that to
// tell them from named objects.
QString Scalar(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("-");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    case QJsonValue::Double:
        // JSON has one number type, so integers arrive as Double as well. toInteger gives 0 for a
        // number that is not whole; a section that reports fractions would need another branch.
        return QString::number(value.toInteger());
    case QJsonValue::String:
        return value.toString();
    default:
        return {};
    }
}

// Declared ahead because AppendValue and AppendText call each other, one level deeper for nested
// objects.
void AppendText(QString& out, const QJsonObject& object, int depth);

// An array: scalars on one line, objects as numbered entries; a named
// object ({number, name}) as "25 Pikachu".
QString Inline(const QJsonValue& value) {
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        // Exactly two members are required, so that nothing is dropped. The map of a beast has a
        // group besides its number and name, so it is not shortened here and gets lines of its
        // own.
        if (o.size() == 2 && o.contains(QStringLiteral("number")) &&
            o.contains(QStringLiteral("name"))) {
            return QStringLiteral("%1 %2").arg(Scalar(o.value(QStringLiteral("number"))),
                                               Scalar(o.value(QStringLiteral("name"))));
        }
    }
    return Scalar(value);
}

// Tells whether a value fits on one line. For {25, Pikachu} Inline gives "25 Pikachu" and Scalar
// an empty string, so they differ and the answer is true. For other objects and for arrays both
// are empty, so it is false.
bool Flat(const QJsonValue& value) {
    return !value.isObject() && !value.isArray() ? true : Inline(value) != Scalar(value);
}

// Writes one member, trying the forms from the shortest to the longest: a single line, a nested
// object, a line of scalars, and last a numbered list. The order matters, as a named object must
// be caught by Flat before the test for objects would spread it over several lines.
void AppendValue(QString& out, const QString& key, const QJsonValue& value, int depth) {
    const QString indent(depth * 2, u' ');
    if (Flat(value)) {
        out += indent + key + QStringLiteral(": ") + Inline(value) + u'\n';
        return;
    }
    if (value.isObject()) {
        out += indent + key + QStringLiteral(":\n");
        AppendText(out, value.toObject(), depth + 1);
        return;
    }
    const QJsonArray array = value.toArray();
    // Flat alone would let named objects through as well; the second test keeps only true scalars,
    // for which Inline and Scalar agree. An empty array passes too, as all_of is true for no
    // elements, and is printed as "-" below.
    const bool scalars = std::all_of(array.begin(), array.end(), [](const QJsonValue& v) {
        return Flat(v) && Inline(v) == Scalar(v);
    });
    if (scalars) {
        QStringList items;
        for (const QJsonValue& v : array) {
            items << Scalar(v);
        }
        // Badges 1 and 3 print as "badges: 1, 3". Reasons and hints are whole sentences that would
        // run together between commas, so they get a line each, unless there are none: then they
        // too print as "hints: -".
        if (array.isEmpty() ||
            (key != QStringLiteral("reasons") && key != QStringLiteral("hints"))) {
            out += indent + key + QStringLiteral(": ") +
                   (array.isEmpty() ? QStringLiteral("-") : items.join(QStringLiteral(", "))) +
                   u'\n';
            return;
        }
        out += indent + key + QStringLiteral(":\n");
        for (const QString& item : items) {
            out += indent + QStringLiteral("  - ") + item + u'\n';
        }
        return;
    }
    out += indent + key + QStringLiteral(":\n");
    // Numbers the entries by their place in the array, from 1. This is not always the slot: the
    // machines leave out those with quantity 0.
    int n = 0;
    for (const QJsonValue& v : array) {
        ++n;
        // Comes first, so that a {number, name} entry with nothing more prints as "#2: 25 Pikachu"
        // and does not reach the branch for longer entries.
        if (Flat(v)) {
            out += indent + QStringLiteral("  #%1: ").arg(n) + Inline(v) + u'\n';
            continue;
        }
        // What is left is taken to be an object. The sections here put no array directly into
        // another array; one would turn into an empty object at this point.
        const QJsonObject o = v.toObject();
        // An entry with a name and more: its name on its line, the rest under it.
        if (o.contains(QStringLiteral("number")) && o.contains(QStringLiteral("name"))) {
            // Works on a copy, as the number and the name are still read from o below.
            QJsonObject rest = o;
            rest.remove(QStringLiteral("number"));
            rest.remove(QStringLiteral("name"));
            QStringList parts;
            // Goes by key in alphabetical order, not by TextOrder: a move reads "#1: 85
            // Thunderbolt (max_pp 15, pp 10, pp_ups 0)".
            for (auto it = rest.begin(); it != rest.end(); ++it) {
                parts << QStringLiteral("%1 %2").arg(it.key(), Scalar(it.value()));
            }
            // The number of the entry goes in first, then the other two in one call. Put in one
            // after the other, a "%" followed by a digit in the first text could be taken for a
            // place to fill.
            out += indent + QStringLiteral("  #%1: %2 %3")
                                .arg(n)
                                .arg(Scalar(o.value(QStringLiteral("number"))),
                                     Scalar(o.value(QStringLiteral("name"))));
            out += parts.isEmpty() ? QString()
                                   : QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + u')';
            out += u'\n';
            continue;
        }
        out += indent + QStringLiteral("  #%1:\n").arg(n);
        // Two levels deeper, because the "#n:" line is itself set in by two spaces under the key.
        AppendText(out, o, depth + 2);
    }
}

void AppendText(QString& out, const QJsonObject& object, int depth) {
    // Collects the keys first: those in TextOrder in its order, then the remaining ones
    // alphabetically, as keys() gives them. For the trainer, name, id and money come first, while
    // badges, battle and coins follow after play_time. The second loop skips keys already taken,
    // so none is printed twice.
    QStringList keys;
    for (const QString& key : TextOrder()) {
        if (object.contains(key)) {
            keys << key;
        }
    }
    for (const QString& key : object.keys()) {
        if (!keys.contains(key)) {
            keys << key;
        }
    }
    for (const QString& key : keys) {
        AppendValue(out, key, object.value(key), depth);
    }
}

// A member as the day-care keeps it: the box form's fields.
QJsonObject BoxMemberObject(const BoxMon& mon) {
    // Shared by the day-care and the boxes; BoxesSection adds the slot and the egg flag to the
    // result. As in MemberObject, an unknown species leaves only experience_level null. The names
    // are converted here directly, because these members are handed over without the records that
    // Text needs.
    const auto species = rules::FindSpecies(mon.Species());
    QJsonArray moves;
    for (std::size_t n = 0; n < L::mon::MoveSlots; ++n) {
        moves.append(Named(mon.Move(n), MoveName(mon.Move(n))));
    }
    QJsonValue expLevel;
    if (species) {
        expLevel = rules::LevelForExperience(species->Growth, mon.Experience());
    }
    return {
        {QStringLiteral("species"), Named(mon.Species(), SpeciesName(mon.Species()))},
        {QStringLiteral("nickname"),
         QString::fromStdU32String(ShownGameText(mon.Nickname, L::NicknameLength))},
        {QStringLiteral("ot_name"),
         QString::fromStdU32String(ShownGameText(mon.OtName, L::OtNameLength))},
        {QStringLiteral("ot_id"), mon.TrainerId()},
        {QStringLiteral("item"), Named(mon.HeldItem(), ItemName(mon.HeldItem()))},
        {QStringLiteral("level"), mon.Level()},
        {QStringLiteral("experience"), static_cast<qint64>(mon.Experience())},
        {QStringLiteral("experience_level"), expLevel},
        {QStringLiteral("moves"), moves},
        {QStringLiteral("dvs"), DvsObject(mon.Dvs())},
        {QStringLiteral("shiny"), rules::IsShiny(mon.Dvs())},
        {QStringLiteral("happiness"), mon.Happiness()},
    };
}

// The day-care: the two parents (null where a place is empty), the egg
// being made, the flags and the hints; null when the file ends before it.
QJsonValue DayCareSection(const StateRecords& r) {
    if (!r.DayCareBlock) {
        return QJsonValue::Null;
    }
    const DayCare dayCare = DecodeDayCare(*r.DayCareBlock);
    // The return type is written out because the two returns differ in type, a null and an object,
    // and a lambda cannot deduce one from both.
    const auto parent = [&](DayCareSlot slot) -> QJsonValue {
        if (!dayCare.HasParent(slot)) {
            return QJsonValue::Null;
        }
        return BoxMemberObject(dayCare.Parent(slot));
    };
    QJsonArray hints;
    for (const DayCareHint& hint : DayCareHints(dayCare, [](std::uint8_t species) {
             return std::to_string(species) + "-" + SpeciesName(species);
         })) {
        hints.append(Q(hint.Text));
    }
    // The egg is reported whatever the flags say, so its species and DVs have to be read together
    // with egg_ready.
    return QJsonObject{
        {QStringLiteral("parent1"), parent(DayCareSlot::Man)},
        {QStringLiteral("parent2"), parent(DayCareSlot::Lady)},
        {QStringLiteral("compatible"), dayCare.Compatible()},
        {QStringLiteral("egg_ready"), dayCare.EggReady()},
        {QStringLiteral("egg"),
         QJsonObject{{QStringLiteral("species"),
                      Named(dayCare.Egg.Species(), SpeciesName(dayCare.Egg.Species()))},
                     {QStringLiteral("dvs"), DvsObject(dayCare.Egg.Dvs())},
                     {QStringLiteral("shiny"), rules::IsShiny(dayCare.Egg.Dvs())}}},
        {QStringLiteral("steps_to_egg"), dayCare.StepsToEgg},
        {QStringLiteral("hints"), hints},
    };
}

// Raikou, Entei and Suicune: roaming (with level, map, HP and DVs) or gone;
// null when the file ends before them.
QJsonValue BeastsSection(const StateRecords& r) {
    if (!r.BeastBlock) {
        return QJsonValue::Null;
    }
    const RoamingBeasts beasts = DecodeBeasts(*r.BeastBlock);
    QJsonArray out;
    for (std::size_t k = 0; k < beasts.size(); ++k) {
        // The species is not taken from the decoded beast but from BeastSpecies at the same index,
        // so the two must keep the same order. It is thus known also for a beast that is gone.
        const RoamBeast& beast = beasts[k];
        const std::uint8_t species = roaming::BeastSpecies[k];
        QJsonObject entry{{QStringLiteral("beast"), Named(species, SpeciesName(species))},
                          {QStringLiteral("roaming"), beast.Present()}};
        // A beast that is gone has only "beast" and "roaming" in its entry. Readers of the JSON
        // must check "roaming" before they ask for the level, map, HP or DVs.
        if (beast.Present()) {
            entry.insert(QStringLiteral("level"), beast.Level);
            entry.insert(QStringLiteral("map"),
                         QJsonObject{{QStringLiteral("group"), beast.Map.Group},
                                     {QStringLiteral("number"), beast.Map.Number},
                                     {QStringLiteral("name"), Q(MapLabel(beast.Map))}});
            entry.insert(QStringLiteral("hp"), beast.Hp);
            entry.insert(QStringLiteral("dvs"), DvsObject(beast.Dvs()));
            entry.insert(QStringLiteral("shiny"), rules::IsShiny(beast.Dvs()));
        }
        out.append(entry);
    }
    QJsonArray hints;
    for (const BeastHint& hint : BeastHints(beasts)) {
        hints.append(Q(hint.Text));
    }
    return QJsonObject{{QStringLiteral("beasts"), out}, {QStringLiteral("hints"), hints}};
}

} // namespace

// The word for the kind in the "kind" member. Unknown leaves the switch and is named at the end,
// as in BattleName.
QString KindName(StateKind kind) {
    switch (kind) {
    case StateKind::GoldSilver:
        return QStringLiteral("gold-silver");
    case StateKind::Crystal:
        return QStringLiteral("crystal");
    case StateKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// Needs only the bytes, not decoded records, so it can also describe a file that is not
// recognized, with the reasons for the verdict. The size is cast because QJsonValue has no
// constructor for unsigned integers and the call would be ambiguous.
QJsonObject FileObject(const QString& path, std::span<const std::uint8_t> bytes) {
    const Recognition recognition = RecognizeState(bytes);
    QJsonArray reasons;
    for (const std::string& reason : recognition.Reasons) {
        reasons.append(Q(reason));
    }
    return {{QStringLiteral("file"), path},
            {QStringLiteral("size"), static_cast<qint64>(bytes.size())},
            {QStringLiteral("kind"), KindName(recognition.Kind)},
            {QStringLiteral("reasons"), reasons}};
}

// The names are matched exactly, including case. A null can mean that the state lacks the section
// or that the name is not handled here, so a caller that must tell them apart has to check the
// name itself.
QJsonValue Section(const StateRecords& records, const QString& name) {
    if (name == QStringLiteral("trainer")) {
        return TrainerSection(records);
    }
    if (name == QStringLiteral("party")) {
        return PartySection(records);
    }
    if (name == QStringLiteral("bag")) {
        return BagSection(records);
    }
    if (name == QStringLiteral("pokedex")) {
        return PokedexSection(records);
    }
    if (name == QStringLiteral("daycare")) {
        return DayCareSection(records);
    }
    if (name == QStringLiteral("beasts")) {
        return BeastsSection(records);
    }
    return QJsonValue::Null; // the boxes: BoxesSection, from the file's bytes
}

// Searches the bytes for the cartridge image and gives null when no offset is found. The members
// come from that image but the names of the boxes from the records, so both arguments must belong
// to the same file.
QJsonValue BoxesSection(const StateRecords& records, std::span<const std::uint8_t> bytes) {
    const CartridgeSearch search = FindCartridge(bytes);
    const std::optional<std::size_t> offset = search.Offset();
    if (!offset) {
        return QJsonValue::Null;
    }
    // Takes a view of exactly ImageSize bytes from the offset on. Neither subspan nor first
    // reports an error when too few bytes are left, so this relies on the search giving an offset
    // with a whole image behind it.
    const ImageView image(bytes.subspan(*offset).first<cart::ImageSize>());
    QJsonArray boxes;
    for (std::size_t b = 0; b < cart::BoxCount; ++b) {
        const Box box = cart::ReadBox(image, b);
        QJsonArray members;
        // The count is limited to the capacity for reading the members, while the stored count is
        // shown as it is below. The two can therefore differ in a damaged box.
        for (std::size_t k = 0; k < std::min<std::size_t>(box.Count, cart::BoxCapacity); ++k) {
            const BoxMember member = cart::MemberOf(box, k);
            QJsonObject entry = BoxMemberObject(member.Mon);
            entry.insert(QStringLiteral("slot"), static_cast<int>(k + 1));
            entry.insert(QStringLiteral("egg"), member.Egg);
            members.append(entry);
        }
        boxes.append(QJsonObject{{QStringLiteral("number"), static_cast<int>(b + 1)},
                                 {QStringLiteral("name"), Text(records, "box.name", b)},
                                 {QStringLiteral("count"), box.Count},
                                 {QStringLiteral("members"), members}});
    }
    return QJsonObject{{QStringLiteral("offset"), static_cast<qint64>(*offset)},
                       {QStringLiteral("box_in_use"), static_cast<int>(cart::BoxInUse(image) + 1)},
                       {QStringLiteral("boxes"), boxes}};
}

// The hints of the whole party as flat lines, "#2: ..." with the slot counted from 1. Lines about
// members come first in slot order, then those about slots without a member, so the slot numbers
// need not rise through the whole list. An empty array means there is nothing to report.
QJsonArray MemberHintLines(const StateRecords& records) {
    QJsonArray lines;
    for (std::size_t k = 0; k < PartyCountOf(records); ++k) {
        for (const MemberHint& hint : HintsOf(records, k)) {
            // The hint goes in last, so a "%1" inside its text is not filled in.
            lines.append(QStringLiteral("#%1: %2").arg(k + 1).arg(Q(hint.Text)));
        }
    }
    for (const std::size_t slot : SlotsWithoutMember(records)) {
        lines.append(QCoreApplication::translate("velmora-cli",
                                                 "#%1: the slot holds no member the game can show")
                         .arg(slot + 1));
    }
    return lines;
}

// The fields by their dotted keys, each value as a string, numbers too, in the form SetKey takes.
// The table's order is lost, as the object sorts by key: "bag.tm_hm.10" comes before
// "bag.tm_hm.2".
QJsonObject FieldsObject(const StateRecords& records) {
    QJsonObject fields;
    for (const KeyValue& field : FieldValues(records)) {
        fields.insert(Q(field.Key), Q(field.Value));
    }
    return fields;
}

// Starts the walk at depth 0, without indentation. Each line ends in a line break, the last one
// too, so the caller adds none; an empty object gives an empty string.
QString AsText(const QJsonObject& object) {
    QString out;
    AppendText(out, object, 0);
    return out;
}

} // namespace velmora::cli
