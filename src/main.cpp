// Velmora: an editor for HelloGB state files of the Gold and Silver games.
#include "ui/editorwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.velmora.Velmora"));
    velmora::EditorWindow editor;
    editor.show();
    return QApplication::exec(); // ends when the editor window closes
}
