// Velmora: an editor for HelloGB state files of the Gold and Silver games.
#include "ui/frmeditor.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    velmora::frmEditor editor;
    editor.show();
    return QApplication::exec(); // ends when the editor window closes
}
