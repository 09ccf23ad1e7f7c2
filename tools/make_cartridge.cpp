// Makes test files of the cartridge's memory by hand: the game's ".sav", or a
// state with a copy of the cartridge's memory at a chosen offset.
//
//   make_cartridge [--state FILE] [--id N] [--name TEXT] [--seed N] [--fill]
//                  [--clock N | --embed OFFSET] OUTPUT
//
// The save is DemoPlan's (tests/support/cartridgegen.h): a party of two, box 1
// with a few members and an egg, box 2 full, box 14 with one member. Its
// player is the state's (--state), else --id (default 12345) and --name
// (default GOLD, up to 7 of A-Z, a-z and the space). --clock N adds N bytes
// of a clock after the 32 KiB (0 to 64). --embed OFFSET writes the state
// given with --state, with the image at OFFSET (decimal, or hex after 0x);
// the state grows with zeros when it is shorter. --seed varies the members,
// --fill sets the bytes no structure sets to bytes drawn from the seed.
#include "codecs/codecs.h"
#include "support/cartridgegen.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* Usage =
    "usage: make_cartridge [--state FILE] [--id N] [--name TEXT] [--seed N] [--fill]\n"
    "                      [--clock N | --embed OFFSET] OUTPUT\n";

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

unsigned long Number(const std::string& option, const std::string& text, unsigned long maximum) {
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text, &used, 0);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || text[0] == '-' || value > maximum) {
        throw Failure(option + " takes a number from 0 to " + std::to_string(maximum) + ", not \"" +
                      text + "\"");
    }
    return value;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure("cannot read \"" + path + "\"");
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw Failure("cannot write \"" + path + "\"");
    }
}

Bytes GameName(const std::string& text) {
    if (text.empty() || text.size() > velmora::layout::NameLength) {
        throw Failure("--name takes 1 to 7 characters");
    }
    Bytes name;
    for (const char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
        const std::optional<std::uint8_t> code =
            letter ? velmora::GameTextCode(static_cast<char32_t>(c)) : std::nullopt;
        if (!code) {
            throw Failure("--name takes the letters A-Z, a-z and the space");
        }
        name.push_back(*code);
    }
    return name;
}

int Run(int argc, char** argv) {
    std::optional<std::string> state;
    std::optional<std::size_t> embed;
    std::size_t clock = 0;
    unsigned long id = 12345;
    std::string name = "GOLD";
    std::uint32_t seed = 1;
    bool fill = false;
    std::optional<std::string> output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw Failure(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--state") {
            state = value();
        } else if (arg == "--embed") {
            embed = Number(arg, value(), 0xFFFFFFFF);
        } else if (arg == "--clock") {
            clock = Number(arg, value(), velmora::cart::ClockTailMaximum);
        } else if (arg == "--id") {
            id = Number(arg, value(), 65535);
        } else if (arg == "--name") {
            name = value();
        } else if (arg == "--seed") {
            seed = static_cast<std::uint32_t>(Number(arg, value(), 0xFFFFFFFF));
        } else if (arg == "--fill") {
            fill = true;
        } else if (arg == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (arg.starts_with("-") || output) {
            throw Failure("unexpected \"" + arg + "\"");
        } else {
            output = arg;
        }
    }
    if (!output || (embed && !state) || (embed && clock != 0)) {
        throw Failure("give one OUTPUT; --embed needs --state and takes no --clock");
    }

    Bytes stateBytes;
    velmora::fixture::PlayerBytes player{};
    if (state) {
        stateBytes = ReadFile(*state);
        if (stateBytes.size() < velmora::layout::PlayerIdOffset + player.size()) {
            throw Failure("\"" + *state + "\" is too short to hold a state's player");
        }
        player = velmora::fixture::PlayerOfState(stateBytes);
    } else {
        player = velmora::fixture::MakePlayer(static_cast<std::uint16_t>(id), GameName(name));
    }
    velmora::fixture::CartridgePlan plan = velmora::fixture::DemoPlan(player, seed);
    plan.Fill = fill;
    const velmora::CartridgeImage image = velmora::fixture::MakeCartridge(plan);
    if (embed) {
        velmora::fixture::EmbedCartridge(stateBytes, *embed, image);
        WriteFile(*output, stateBytes);
    } else {
        WriteFile(*output, velmora::fixture::SavBytes(image, clock, seed));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "make_cartridge: %s\n%s", failure.what(), Usage);
        return 2;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_cartridge: %s\n", failure.what());
        return 1;
    }
}
