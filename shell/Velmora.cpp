#include "shell/Velmora.h"

#include "accessibility/Accessibility.h"
#include "accessibility/AccessibleScrollingText.h"
#include "documents/LocalDocuments.h"
#include "documents/VisHTML.h"
#include "platform/Fonts.h"
#include "register/Albo.h"
#include "register/Dettagli.h"
#include "shell/Foto.h"
#include "shell/Master.h"
#include "shell/Principale.h"

#include <QFile>
#include <QGuiApplication>

namespace {

// Creates one form and points its global at it before the next form is made.
template<typename Form>
std::unique_ptr<Form> create(Form *&global)
{
    auto form = std::make_unique<Form>();
    global = form.get();
    return form;
}

// Destroys one form and clears its global, so nothing reaches a form that is gone.
template<typename Form>
void destroy(std::unique_ptr<Form> &form, Form *&global)
{
    form.reset();
    global = nullptr;
}

} // namespace

Velmora::Velmora()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    // A Wayland compositor ties the window to its desktop entry, and so to its icon and
    // name in docks and task switchers, through this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    // The fonts a disc carries lie beside the real program file, as "Documenti" does.
    Platform::addApplicationFonts(QFile::decodeName(Documents::programFolder() + "/fonts"));
    Platform::installFontSubstitutions();
    Platform::installAccessibility();
    installScrollingTextAccessibility();
    m_master = create(FormMaster);
    m_principale = create(FormPrincipale);
    m_albo = create(FormAlbo);
    m_dettagli = create(FormDettagli);
    m_html = create(FormHTML);
    m_foto = create(FormFoto);
}

Velmora::~Velmora()
{
    destroy(m_foto, FormFoto);
    destroy(m_html, FormHTML);
    destroy(m_dettagli, FormDettagli);
    destroy(m_albo, FormAlbo);
    destroy(m_principale, FormPrincipale);
    destroy(m_master, FormMaster);
}

void Velmora::showMainWindow()
{
    m_master->showCoveringScreen();
}
