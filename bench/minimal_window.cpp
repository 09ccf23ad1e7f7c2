// The yardstick of bench/startup.sh: the smallest Qt 6 Widgets program that
// shows a window of the editor's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.resize(628, 283);
    window.show();
    return QApplication::exec();
}
