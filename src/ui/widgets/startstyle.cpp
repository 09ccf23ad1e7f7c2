/*
 * Puts a proxy around the application's style that answers one icon request with a placeholder.
 * The placeholder remembers the base style and which icon was meant, and fetches the real icon at
 * the first call that needs it. Later calls use that stored icon.
 */
#include "ui/widgets/startstyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <optional>

namespace velmora {
namespace {

// An icon made by its style the first time it is asked for.
class DeferredIconEngine : public QIconEngine {
  public:
    DeferredIconEngine(QPointer<const QStyle> style, QStyle::StandardPixmap which)
        : style_(style), which_(which) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // This question loads the icon too, so asking it early ends the delay.
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("velmora.deferred"); }
    // A copy made before the first use fetches its own icon; a later one carries the icon already
    // fetched.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    const QIcon& Icon() {
        if (!icon_) {
            // The pointer clears itself when the style is deleted; an icon first needed after that
            // stays empty.
            icon_ = style_ ? style_->standardIcon(which_) : QIcon();
        }
        return *icon_;
    }
    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

// The style in use, but for the menu bar's extension icon.
class StartStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton && option == nullptr) {
            // The engine asks the base style, not this proxy, or the request would come back here
            // and make another placeholder. The QIcon owns the engine.
            return QIcon(new DeferredIconEngine(baseStyle(), which));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void DeferMenuBarIcon() {
    // A new instance of the style in use, so that -style and the desktop's
    // choice hold.
    QApplication::setStyle(new StartStyle(QApplication::style()->name()));
}

} // namespace velmora
