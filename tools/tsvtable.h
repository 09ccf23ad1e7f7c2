// Reading the tab-separated tables under tools/data, shared by the tools that
// write the generated sources from them. Plain C++; each tool checks its own
// rows with Number and ExpectCells and fails with the file and line.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tsv {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The rows of a tab-separated table after its header line; lines starting
// with '#' are comments. The header must read exactly `header`.
class Table {
  public:
    Table(const std::string& dir, const std::string& name, const std::string& header)
        : name_(name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        if (!in) {
            throw Failure("cannot read " + dir + "/" + name);
        }
        std::string line;
        bool headerSeen = false;
        while (std::getline(in, line)) {
            ++lineNumber_;
            if (line.empty() || line[0] == '#') {
                continue;
            }
            if (!headerSeen) {
                if (line != header) {
                    Fail("the header is not \"" + header + "\"");
                }
                headerSeen = true;
                continue;
            }
            std::vector<std::string> cells;
            std::string cell;
            std::istringstream split(line);
            while (std::getline(split, cell, '\t')) {
                cells.push_back(cell);
            }
            rows_.push_back({lineNumber_, cells});
        }
        if (!headerSeen) {
            Fail("no header");
        }
    }

    struct Row {
        int Line = 0;
        std::vector<std::string> Cells;
    };
    const std::vector<Row>& Rows() const { return rows_; }

    [[noreturn]] void Fail(const std::string& what, int line = 0) const {
        throw Failure(name_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                      what);
    }

    // Cell `k` of `row` as a whole number in lo..hi.
    int Number(const Row& row, std::size_t k, int lo, int hi) const {
        const std::string& text = row.Cells.at(k);
        if (text.empty() || text.size() > 4 ||
            text.find_first_not_of("0123456789") != std::string::npos) {
            Fail("\"" + text + "\" is not a number", row.Line);
        }
        const int value = std::stoi(text);
        if (value < lo || value > hi) {
            Fail(text + " is not in " + std::to_string(lo) + ".." + std::to_string(hi), row.Line);
        }
        return value;
    }

    void ExpectCells(const Row& row, std::size_t count) const {
        if (row.Cells.size() != count) {
            Fail("expected " + std::to_string(count) + " cells", row.Line);
        }
    }

  private:
    std::string name_;
    int lineNumber_ = 0;
    std::vector<Row> rows_;
};

} // namespace tsv
