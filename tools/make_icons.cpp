// Writes the program's icon, drawn by ProgramIconImage, at the given sizes:
//   make_icons OUTPUT_DIR NAME SIZE...
//       OUTPUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for each size, for the
//       hicolor icon theme;
//   make_icons --source OUTPUT.cpp SIZE...
//       the pixels of each size as C++ arrays (iconpixels.h), from which the
//       window takes its icon.
#include "ui/art/programicon.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

// Appends the arguments from `first` on to `sizes` and stops at the first that is not a whole
// number from 1 to 1024; "48x" fails because toInt takes no trailing text. Sizes read before a bad
// one stay in the list, so the caller must drop it on false.
bool ReadSizes(int argc, char* argv[], int first, std::vector<int>& sizes) {
    for (int i = first; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "make_icons: not a size: %s\n", argv[i]);
            return false;
        }
        sizes.push_back(size);
    }
    return true;
}

// Stops at the first size that fails; the files of the sizes before it stay on disk.
bool WritePngs(const QString& out, const QString& name, const std::vector<int>& sizes) {
    for (const int size : sizes) {
        // The second arg fills both %2 places, so size 48 gives OUTPUT_DIR/48x48/apps.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        // mkpath also succeeds when the directory is already there, so a repeated run simply
        // writes the files again.
        if (!QDir().mkpath(dir) || !velmora::art::ProgramIconImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

// Builds the whole source in memory and opens the file only at the end. The sizes must differ,
// since each one names its own array.
bool WriteSource(const QString& file, const std::vector<int>& sizes) {
    QByteArray text = "// Written by tools/make_icons at build time; see iconpixels.h.\n"
                      "#include \"ui/art/iconpixels.h\"\n\n"
                      "#include <array>\n\n"
                      "namespace velmora::art {\n\nnamespace {\n";
    for (const int size : sizes) {
        // The fixed format makes each pixel one 32-bit value, which the cast to QRgb below relies
        // on.
        const QImage image = velmora::art::ProgramIconImage(size).convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        text += QStringLiteral("\nconstexpr std::uint32_t Icon%1[] = {").arg(size).toLatin1();
        for (int y = 0; y < size; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            text += "\n   ";
            for (int x = 0; x < size; ++x) {
                // Padded to eight hex digits, so a fully transparent pixel is written as
                // 0x00000000.
                text += QStringLiteral(" 0x%1,").arg(line[x], 8, 16, QLatin1Char('0')).toLatin1();
            }
        }
        text += "\n};\n";
    }
    text += QStringLiteral("\nconstexpr std::array<IconPixels, %1> Sizes = {{")
                .arg(sizes.size())
                .toLatin1();
    for (const int size : sizes) {
        // Size 48 becomes {48, Icon48}, tying the size to the array written above.
        text += QStringLiteral("{%1, Icon%1}, ").arg(size).toLatin1();
    }
    text += "}};\n\n} // namespace\n\n"
            "std::span<const IconPixels> BuiltIconPixels() {\n    return Sizes;\n}\n\n"
            "} // namespace velmora::art\n";
    QFile out(file);
    // A write that stores fewer bytes than the text has counts as a failure too.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size()) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // Both forms need two arguments before the first size, so four counts the program's name and
    // at least one size. It also lets ReadSizes start at 3 either way.
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_DIR NAME SIZE...\n"
                             "       make_icons --source OUTPUT.cpp SIZE...\n");
        return 2;
    }
    const bool source = QString::fromLocal8Bit(argv[1]) == QStringLiteral("--source");
    std::vector<int> sizes;
    if (!ReadSizes(argc, argv, 3, sizes)) {
        return 2;
    }
    const bool ok =
        source ? WriteSource(QString::fromLocal8Bit(argv[2]), sizes)
               : WritePngs(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), sizes);
    // 1 means a file could not be written; wrong arguments have already returned 2.
    return ok ? 0 : 1;
}
