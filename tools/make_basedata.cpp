// Writes the base data tables of src/codecs/basedata.inc from the game data
// under tools/data:
//   make_basedata DATA_DIR OUTPUT_FILE
// reads species.tsv, moves.tsv, learnsets.tsv and species-names.tsv from
// DATA_DIR, checks every row, and writes OUTPUT_FILE. The same tables always
// give the same bytes, so the test can compare the committed file with a
// fresh one.
#include "tsvtable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tsv::Failure;
using tsv::Table;

constexpr int SpeciesCount = 251;
constexpr int MoveCount = 251;
constexpr int LevelMaximum = 100;
constexpr std::size_t NameLengthMaximum = 10; // a nickname's characters
constexpr unsigned GameTextTerminator = 0x50;
constexpr std::array<const char*, 6> GrowthNames = {"MediumFast", "SlightlyFast", "SlightlySlow",
                                                    "MediumSlow", "Fast",         "Slow"};

struct Species {
    std::array<int, 6> Base{};
    int Gender = 0;
    int Growth = 0;
};

struct LevelMove {
    int Species = 0;
    int Level = 0;
    int Move = 0;
};

struct Data {
    std::vector<Species> SpeciesRows;        // species 1..251 at 0..250
    std::vector<int> BasePp;                 // moves 1..251 at 0..250
    std::vector<LevelMove> Learnsets;        // in file order
    std::vector<std::string> Names;          // as the game spells them
    std::vector<std::vector<int>> NameBytes; // game text, no terminator
};

// Rows must be the ids 1..count in order.
void ExpectId(const Table& table, const Table::Row& row, int id) {
    if (table.Number(row, 0, 1, 255) != id) {
        table.Fail("expected the row of " + std::to_string(id), row.Line);
    }
}

void ExpectCount(const Table& table, std::size_t rows, int count) {
    if (rows != static_cast<std::size_t>(count)) {
        table.Fail("expected " + std::to_string(count) + " rows, found " + std::to_string(rows));
    }
}

Data Read(const std::string& dir) {
    Data data;

    const Table species(dir, "species.tsv", "id\thp\tatk\tdef\tspd\tsat\tsdf\tgender\tgrowth");
    for (const auto& row : species.Rows()) {
        species.ExpectCells(row, 9);
        ExpectId(species, row, static_cast<int>(data.SpeciesRows.size()) + 1);
        Species s;
        for (std::size_t k = 0; k < s.Base.size(); ++k) {
            s.Base[k] = species.Number(row, k + 1, 1, 255);
        }
        s.Gender = species.Number(row, 7, 0, 255);
        s.Growth = species.Number(row, 8, 0, static_cast<int>(GrowthNames.size()) - 1);
        data.SpeciesRows.push_back(s);
    }
    ExpectCount(species, data.SpeciesRows.size(), SpeciesCount);

    const Table moves(dir, "moves.tsv", "id\tpp");
    for (const auto& row : moves.Rows()) {
        moves.ExpectCells(row, 2);
        ExpectId(moves, row, static_cast<int>(data.BasePp.size()) + 1);
        data.BasePp.push_back(moves.Number(row, 1, 1, 63));
    }
    ExpectCount(moves, data.BasePp.size(), MoveCount);

    // Each species' rows together, species in ascending order.
    const Table learnsets(dir, "learnsets.tsv", "species\tlevel\tmove");
    for (const auto& row : learnsets.Rows()) {
        learnsets.ExpectCells(row, 3);
        const LevelMove entry = {learnsets.Number(row, 0, 1, SpeciesCount),
                                 learnsets.Number(row, 1, 1, LevelMaximum),
                                 learnsets.Number(row, 2, 1, MoveCount)};
        if (!data.Learnsets.empty() && entry.Species < data.Learnsets.back().Species) {
            learnsets.Fail("the species are not in ascending order", row.Line);
        }
        data.Learnsets.push_back(entry);
    }

    const Table names(dir, "species-names.tsv", "species\tname\tgame_text_hex");
    for (const auto& row : names.Rows()) {
        names.ExpectCells(row, 3);
        ExpectId(names, row, static_cast<int>(data.Names.size()) + 1);
        const std::string& hex = row.Cells[2];
        if (hex.empty() || hex.size() % 2 != 0 || hex.size() > 2 * NameLengthMaximum ||
            hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            names.Fail("\"" + hex + "\" is not 1.." + std::to_string(NameLengthMaximum) +
                           " bytes of hex",
                       row.Line);
        }
        std::vector<int> bytes;
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int b = std::stoi(hex.substr(i, 2), nullptr, 16);
            if (b == static_cast<int>(GameTextTerminator)) {
                names.Fail("a name holds the terminator 0x50", row.Line);
            }
            bytes.push_back(b);
        }
        data.Names.push_back(row.Cells[1]);
        data.NameBytes.push_back(bytes);
    }
    ExpectCount(names, data.Names.size(), SpeciesCount);
    return data;
}

std::string Hex(int b) {
    std::ostringstream out;
    out << "0x" << std::uppercase << std::hex << std::setw(2) << std::setfill('0') << b;
    return out.str();
}

// Numbers as "n," in columns of `width`, `perLine` to a line, each line
// indented by four spaces and without trailing blanks.
void WriteColumns(std::ostream& out, const std::vector<int>& values, std::size_t perLine,
                  std::size_t width) {
    for (std::size_t i = 0; i < values.size(); i += perLine) {
        std::string line = "   ";
        for (std::size_t k = i; k < values.size() && k < i + perLine; ++k) {
            std::string cell = std::to_string(values[k]) + ",";
            cell.resize(std::max(cell.size(), width), ' ');
            line += " " + cell;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
    }
}

void Write(std::ostream& out, const Data& data) {
    out << "// The base data tables of the 251 species and 251 moves of Gold and Silver,\n"
           "// included by basedata.cpp. Generated by tools/make_basedata from the game's\n"
           "// data under tools/data (species.tsv, moves.tsv, learnsets.tsv,\n"
           "// species-names.tsv); do not edit: change a table there and build the target\n"
           "// update_basedata.\n"
           "// clang-format off\n\n";

    // Species, with the trailing comments lined up one blank after the longest row.
    out << "using MG = GrowthRate;\n\n"
           "// Species 1..251 at index 0..250: {HP, Attack, Defense, Speed, Special Attack,\n"
           "// Special Defense}, gender ratio byte, growth rate.\n"
           "constexpr std::array<SpeciesData, SpeciesCount> SpeciesTable = {{\n";
    std::vector<std::string> rows;
    std::size_t widest = 0;
    for (const Species& s : data.SpeciesRows) {
        std::string row = "{{";
        for (std::size_t k = 0; k < s.Base.size(); ++k) {
            row += (k == 0 ? "" : ", ") + std::to_string(s.Base[k]);
        }
        row += "}, " + std::to_string(s.Gender) +
               ", MG::" + GrowthNames[static_cast<std::size_t>(s.Growth)] + "},";
        widest = std::max(widest, row.size());
        rows.push_back(row);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].resize(widest, ' ');
        out << "    " << rows[i] << " // " << i + 1 << "\n";
    }
    out << "}};\n\n";

    out << "// Base PP of moves 1..251 at index 0..250.\n"
           "constexpr std::array<std::uint8_t, MoveCount> BasePpTable = {\n";
    WriteColumns(out, data.BasePp, 23, 3);
    out << "};\n\n";

    // Learnsets: one line per species, then where each species' moves begin.
    out << "// Level-up moves {level, move}, species 1 to 251, each species' moves in the\n"
           "// game's order.\n"
           "constexpr std::array<LevelMove, "
        << data.Learnsets.size() << "> LearnsetTable = {{\n";
    std::vector<int> starts(SpeciesCount + 1, 0);
    for (std::size_t i = 0; i < data.Learnsets.size(); ++i) {
        const LevelMove& e = data.Learnsets[i];
        const bool first = i == 0 || data.Learnsets[i - 1].Species != e.Species;
        const bool last =
            i + 1 == data.Learnsets.size() || data.Learnsets[i + 1].Species != e.Species;
        out << (first ? "    " : " ") << "{" << e.Level << ", " << e.Move << "},";
        if (last) {
            out << " // " << e.Species << " "
                << data.Names.at(static_cast<std::size_t>(e.Species) - 1) << "\n";
        }
        ++starts[static_cast<std::size_t>(e.Species)];
    }
    // A running sum: starts[s] is then the number of moves of species 1..s.
    for (std::size_t s = 1; s < starts.size(); ++s) {
        starts[s] += starts[s - 1];
    }
    out << "}};\n\n"
           "// Species s has the moves LearnsetTable[LearnsetStart[s - 1] .. LearnsetStart[s]).\n"
           "constexpr std::array<std::uint16_t, SpeciesCount + 1> LearnsetStart = {\n";
    WriteColumns(out, starts, 16, 5);
    out << "};\n\n";

    out << "// Each species' name as the game spells it, in game text without the\n"
           "// terminator: its length, then its bytes.\n"
           "constexpr std::array<SpeciesName, SpeciesCount> NameTable = {{\n";
    for (std::size_t i = 0; i < data.NameBytes.size(); ++i) {
        const std::vector<int>& bytes = data.NameBytes[i];
        out << "    {" << bytes.size() << ", {";
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            out << (k == 0 ? "" : ", ") << Hex(bytes[k]);
        }
        out << "}}, // " << i + 1 << " " << data.Names[i] << "\n";
    }
    out << "}};\n";
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_basedata DATA_DIR OUTPUT_FILE\n");
        return 2;
    }
    try {
        const Data data = Read(argv[1]);
        std::ostringstream text;
        Write(text, data);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << text.str();
        out.close();
        if (!out) {
            throw Failure(std::string("cannot write ") + argv[2]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_basedata: %s\n", e.what());
        return 1;
    }
    return 0;
}
