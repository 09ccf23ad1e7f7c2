// A shown editor window with a state file loaded from fixture bytes, and the
// player's ways of acting on its controls: typing, picking a row by the
// keyboard, stepping a selector and clicking a tab.
#pragma once

#include "state/layout.h"
#include "support/finders.h"
#include "support/modalwatch.h"
#include "support/statefixture.h"
#include "ui/model/statemodel.h"
#include "ui/widgets/controls.h"
#include "ui/windows/editorwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::testing {

namespace fx = velmora::fixture;

// Replaces the whole text of a box by typing: select all, then the keys.
// Typing nothing deletes the selection.
inline void Retype(QLineEdit* box, const QString& text) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(box, text);
    }
}

// Picks row `row` of a pick-only list with Home/End and the arrow keys; every
// step is a pick, as it is for the player.
inline void PickRow(QComboBox* combo, int row) {
    if (row < combo->count() / 2) {
        QTest::keyClick(combo, Qt::Key_Home);
        for (int k = 0; k < row; ++k) {
            QTest::keyClick(combo, Qt::Key_Down);
        }
    } else {
        QTest::keyClick(combo, Qt::Key_End);
        for (int k = combo->count() - 1; k > row; --k) {
            QTest::keyClick(combo, Qt::Key_Up);
        }
    }
}

// Steps a spinner with the arrow keys (down goes to the next slot).
inline void StepTo(QScrollBar* selector, int value) {
    for (int guard = 0; guard < 32 && selector->value() != value; ++guard) {
        QTest::keyClick(selector, selector->value() < value ? Qt::Key_Down : Qt::Key_Up);
    }
}

inline void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// The file offset of field `field` of party member m (1..6).
constexpr std::size_t MemberOffset(int m, std::size_t field) {
    return layout::PartyOffset + static_cast<std::size_t>(m - 1) * layout::PartyMonWidth + field;
}

// A state that an unedited save writes back unchanged: names and nicknames
// padded with terminators, and an end byte after the last used entry of the
// species list, the pack and the key pocket.
inline fx::Bytes SteadyState(std::size_t size = 16384) {
    namespace L = layout;
    fx::Bytes bytes = fx::SaneState(51, size);
    fx::Put(bytes, L::PartySpeciesOffset, {152, 155, 158, 0xFF, 0xFF, 0xFF}); // count 3
    bytes.at(L::PackSlotsOffset + 5 * L::ItemSlotWidth) = 0xFF;               // count 5
    bytes.at(L::KeyEntriesOffset + 2) = 0xFF;                                 // count 2
    for (std::size_t k = 0; k < L::PartySize; ++k) {
        const std::size_t at = L::NicknamesOffset + k * L::NicknameWidth;
        for (std::size_t i = 0; i < L::NicknameWidth; ++i) {
            bytes.at(at + i) = i < 3 ? static_cast<std::uint8_t>(0x80 + k + i) : 0x50;
        }
    }
    bytes.at(MemberOffset(5, L::mon::Status)) = 8;
    return bytes;
}

// Pages of the page tab strip.
enum Page { General = 0, Party = 1, Items = 2 };

// One window, shown, with its state file in a directory of its own.
class LoadedEditor {
  public:
    explicit LoadedEditor(const fx::Bytes& bytes, Page page = General) {
        path = dir.filePath(QStringLiteral("state.gs0")).toStdString();
        fx::WriteFile(path, bytes);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        if (page != General) {
            ClickTab(Tabs(window, QStringLiteral("tbsOptionsA")), page);
        }
        loaded = window.LoadFile(path);
    }

    // Whether the window came up and took the file; every test checks it first.
    bool Ready() const { return exposed && loaded; }
    fx::Bytes FileBytes() const { return fx::ReadFile(path); }
    // Loads other bytes into the same file, as a later File > Load would.
    bool Reload(const fx::Bytes& bytes) {
        fx::WriteFile(path, bytes);
        return window.LoadFile(path);
    }
    // Saves; a state made on purpose of neither game is saved anyway.
    void Save() {
        const SaveAnyway anyway;
        window.Save();
    }
    const StateRecords& Records() const { return window.Model().Records(); }
    const PartyMon& Member(int m) const { return Records().Party[static_cast<std::size_t>(m - 1)]; }

    QTemporaryDir dir;
    std::string path;
    EditorWindow window;
    bool exposed = false;
    bool loaded = false;
};

} // namespace velmora::testing
