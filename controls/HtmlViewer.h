#pragma once

#include "platform/Colors.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextEdit>

#include <functional>

namespace Platform {

// The page view of the document pane: shows one HTML page at a time, taken from
// memory (code page 1252 bytes) or from a file it follows a link to. A click on a
// link is first offered to the owner through the hot-spot event; links the owner
// leaves unhandled are followed by the control's own rules: "#name" goes to an
// anchor, ".htm"/".html" files load as the page, pictures show as the page.
// Text is never selectable with the mouse unless NoSelect is turned off, there is
// no caret and no history, and the control keeps no state beyond its page and the
// links it has followed itself.
class HtmlViewer final : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HtmlViewer)

public:
    enum class BorderStyle { None, Single, Focused };

    // sender is the control, src the link's target as written in the page; handled
    // comes in false, and true stops the control from following the link.
    using HotSpotClickHandler = std::function<void(QObject *sender, const QString &src, bool &handled)>;
    using ErrorReporter = std::function<void(const QString &message)>;

    // The most the control reads of any file a page names, page or picture; a bigger
    // one is refused unread.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

    explicit HtmlViewer(QWidget *parent = nullptr);
    ~HtmlViewer() override;

    // Copies size bytes from data, parses and lays them out as the new page, shown
    // from its top-left corner. The page then has no current file.
    void LoadFromBuffer(const char *data, qsizetype size);

    // The file the page came from, empty for a page loaded from memory.
    QString currentFile() const { return m_currentFile; }

    void setOnHotSpotClick(HotSpotClickHandler handler) { m_onHotSpotClick = std::move(handler); }
    // Replaces the standard error message (a message box) by which a missing page or
    // picture is reported; an empty reporter restores the message box.
    void setErrorReporter(ErrorReporter reporter) { m_errorReporter = std::move(reporter); }

    // Acts on the page's link to href as a click on it does: offers it to the owner,
    // then follows it when the owner leaves it unhandled.
    void activateLink(const QString &href);
    // Follows target as an unhandled link would be.
    void followLink(const QString &target);
    // Scrolls the anchor named name (any case) to the top, horizontal position 0;
    // false, leaving the page where it was, when the page has no such anchor.
    bool goToAnchor(QStringView name);
    // Whether the link target href of the current page has been followed by the control.
    bool isVisited(const QString &href) const;

    ColorValue defBackground() const { return m_defBackground; }
    void setDefBackground(ColorValue color);
    QString defFontName() const { return m_defFontName; }
    void setDefFontName(const QString &name);
    QString defPreFontName() const { return m_defPreFontName; }
    void setDefPreFontName(const QString &name);
    int defFontSize() const { return m_defFontSize; } // points
    void setDefFontSize(int points);
    ColorValue defFontColor() const { return m_defFontColor; }
    void setDefFontColor(ColorValue color);
    ColorValue defHotSpotColor() const { return m_defHotSpotColor; }
    void setDefHotSpotColor(ColorValue color);
    ColorValue defVisitedLinkColor() const { return m_defVisitedLinkColor; }
    void setDefVisitedLinkColor(ColorValue color);
    int visitedMaxCount() const { return m_visitedMaxCount; }
    void setVisitedMaxCount(int count);
    bool noSelect() const { return m_noSelect; }
    void setNoSelect(bool noSelect);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    int marginWidth() const { return m_marginWidth; }
    int marginHeight() const { return m_marginHeight; }
    void setMargins(int width, int height);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QVariant loadResource(int type, const QUrl &name) override;

private:
    enum class Content { Html, Picture };

    void loadPage(const QByteArray &bytes, const QString &file);
    void showPicture(const QImage &picture, const QString &file);
    // Builds the document from the current content and settings.
    void render();
    void trimBlockEnds();
    // Renders again after a change of settings, keeping the scroll positions.
    void refresh();
    void applyPalette();
    void recolourLinks();
    void rememberVisited(const QString &key);
    QString resolveFile(const QString &name) const;
    QString visitedKey(const QString &href) const;
    void reportError(const QString &message);
    void paintFrame();

    HotSpotClickHandler m_onHotSpotClick;
    ErrorReporter m_errorReporter;

    Content m_content = Content::Html;
    QString m_source;     // the page's text, decoded
    QImage m_picture;     // the picture shown as the page
    QString m_currentFile;
    QString m_baseHref;   // the page's declared base address, if any
    QStringList m_visited; // oldest first
    bool m_pressedInside = false;

    ColorValue m_defBackground = clBtnFace;
    QString m_defFontName = QStringLiteral("Times New Roman");
    QString m_defPreFontName = QStringLiteral("Courier New");
    int m_defFontSize = 12;
    ColorValue m_defFontColor = clWindowText;
    ColorValue m_defHotSpotColor = rgbValue(0, 0, 255);
    ColorValue m_defVisitedLinkColor = rgbValue(128, 0, 128);
    int m_visitedMaxCount = 50;
    bool m_noSelect = false;
    BorderStyle m_borderStyle = BorderStyle::Focused;
    int m_marginWidth = 10;
    int m_marginHeight = 5;
};

} // namespace Platform
