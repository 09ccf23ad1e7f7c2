// The yardstick of bench/startup.sh: the smallest Qt 6 Widgets program that
// shows a window of the editor's size. Built twice more for scale: with one
// line of text (TEXT_WINDOW), and as a main window with a menu bar and that
// line (MENU_WINDOW): the least a window with text, and with menus, costs.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
#if defined(MENU_WINDOW)
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QLabel(QStringLiteral("Money")));
#else
    QWidget window;
#if defined(TEXT_WINDOW)
    auto* label = new QLabel(QStringLiteral("Money"), &window);
    label->move(8, 8);
#endif
#endif
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.resize(628, 283);
    window.show();
    return QApplication::exec();
}
