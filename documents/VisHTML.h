#pragma once

#include "documents/LocalDocuments.h"

#include "platform/Form.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace Platform {
class HtmlViewer;
class Panel;
} // namespace Platform

// The document pane: the order's documents as formatted pages. Its own logic is
// the link handling: a web link never reaches a browser; its last segment names a
// local document, which opens from "Documenti" when it is listed and present with
// exactly its listed size. Every other link is left to the page view.
class TFormHTML final : public Platform::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormHTML)

public:
    explicit TFormHTML(QWidget *parent = nullptr);
    ~TFormHTML() override;

    Platform::Panel *Panel1 = nullptr;
    Platform::HtmlViewer *HTML = nullptr;

    void FormCreate();
    void HTMLHotSpotClick(QObject *Sender, const QString &SRC, bool &Handled);
    // The document name a link carries: the text after its last "/".
    QString NomeDocumento(const QString &Link) const;
    // Name as a listed local document present with its listed size: the file that
    // passed the check, or nothing.
    std::optional<Documents::CheckedDocument> DocumentoValido(const QString &Name) const;

    // Runs between a document's check and its hand-over to the desktop, with the
    // checked path: lets a test change the folder at the worst moment.
    void setBeforeHandOver(std::function<void(const QByteArray &path)> hook) { m_beforeHandOver = std::move(hook); }

private:
    std::function<void(const QByteArray &path)> m_beforeHandOver;
};

extern TFormHTML *FormHTML;

// Loads the "HTML" resource resourceName (any case) into FormHTML's page view and
// releases it; false, changing nothing, when there is no such resource.
bool LoadDocument(const QString &resourceName);
