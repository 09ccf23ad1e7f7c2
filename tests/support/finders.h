// The controls of a window, found by their objectNames, and the model.
#pragma once

#include "ui/model/statemodel.h"
#include "ui/widgets/controls.h"
#include "ui/windows/editorwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <array>

namespace velmora::testing {

// The backups that a test's saves make, and the settings (the recent
// states), go to folders of the test program's own (XDG_DATA_HOME,
// XDG_CONFIG_HOME), removed when the program ends.
struct IsolatedAppData {
    QTemporaryDir Dir;
    IsolatedAppData() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("config"))));
    }
};
inline const IsolatedAppData isolatedAppData;

// A control of the window by its objectName. A missing control is a fault of
// the window under test, so the test stops at once with its name.
template <typename T> T* Child(const QObject& root, const QString& name) {
    T* found = root.findChild<T*>(name);
    if (found == nullptr) {
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    }
    return found;
}
inline QLineEdit* Line(const QObject& w, const QString& name) {
    return Child<QLineEdit>(w, name);
}
inline QComboBox* Combo(const QObject& w, const QString& name) {
    return Child<QComboBox>(w, name);
}
inline QScrollBar* Bar(const QObject& w, const QString& name) {
    return Child<QScrollBar>(w, name);
}
inline QCheckBox* Check(const QObject& w, const QString& name) {
    return Child<QCheckBox>(w, name);
}
inline QTabWidget* Tabs(const QObject& w, const QString& name) {
    return Child<QTabWidget>(w, name);
}
inline QWidget* Panel(const QObject& w, const QString& name) {
    return Child<QWidget>(w, name);
}
inline QLabel* Lbl(const QObject& w, const QString& name) {
    return Child<QLabel>(w, name);
}
inline QAction* Act(const QObject& w, const QString& name) {
    return Child<QAction>(w, name);
}

// The three page panels, General first.
inline std::array<QWidget*, 3> Pages(const QObject& w) {
    return {Panel(w, Indexed("picOptionsA", 0)), Panel(w, Indexed("picOptionsA", 1)),
            Panel(w, Indexed("picOptionsA", 2))};
}
// The six nickname boxes, #1 first.
inline std::array<QLineEdit*, 6> NicknameBoxes(const QObject& w) {
    std::array<QLineEdit*, 6> boxes{};
    for (int k = 0; k < 6; ++k) {
        boxes[static_cast<std::size_t>(k)] = Line(w, Indexed("txtPokeName", k));
    }
    return boxes;
}

// Replaces a number box's value by typing, as the player does.
inline void TypeInto(QSpinBox* spin, int value) {
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QString::number(value));
}

// Clicks a button or check box with the mouse.
inline void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace velmora::testing
