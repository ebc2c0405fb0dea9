/*
 * Finds compiled-in resources under a root folder of Qt's resource system. It looks first for a
 * type folder, then for a name entry inside it, comparing names with ASCII case folding. A match
 * is wrapped in a QResource whose bytes are read in place, or from an unpacked copy when stored
 * compressed. The root is one process-wide static.
 */
#include "platform/Resources.h"

#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QResource>

namespace Platform {

namespace {

QString &resourceRoot()
{
    // The default root is Qt's resource root. setRoot replaces it for all later lookups.
    static QString root = QStringLiteral(":/");
    return root;
}

// The entry of dir whose name equals name ignoring ASCII case, or an empty string.
QString findEntry(const QDir &dir, QStringView name)
{
    // An empty name never matches.
    if (name.isEmpty())
        return {};
    // Entries come sorted by name, so when several differ only in case, the first in that order
    // wins.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (equalsIgnoringAsciiCase(entry, name))
            return entry;
    }
    return {};
}

} // namespace

QString Resource::root()
{
    return resourceRoot();
}

void Resource::setRoot(const QString &root)
{
    resourceRoot() = root;
}

std::optional<Resource> Resource::find(QStringView type, QStringView name)
{
    const QDir rootDir(resourceRoot());
    const QString typeEntry = findEntry(rootDir, type);
    if (typeEntry.isEmpty())
        return std::nullopt;
    const QDir typeDir(rootDir.filePath(typeEntry));
    const QString nameEntry = findEntry(typeDir, name);
    // A folder found under the type folder is not taken as a resource.
    if (nameEntry.isEmpty() || QFileInfo(typeDir.filePath(nameEntry)).isDir())
        return std::nullopt;
    auto resource = std::make_unique<QResource>(typeDir.filePath(nameEntry));
    if (!resource->isValid())
        return std::nullopt;
    return Resource(std::move(resource));
}

Resource::Resource(std::unique_ptr<QResource> resource)
    : m_resource(std::move(resource))
{
    // Compressed data is unpacked once, here, so bytes() can return a view that stays valid until
    // release().
    if (m_resource->compressionAlgorithm() != QResource::NoCompression)
        m_unpacked = m_resource->uncompressedData();
}

Resource::Resource(Resource &&) noexcept = default;
Resource &Resource::operator=(Resource &&) noexcept = default;
Resource::~Resource() = default;

QByteArrayView Resource::bytes() const
{
    if (!m_resource)
        return {};
    if (m_resource->compressionAlgorithm() != QResource::NoCompression)
        return m_unpacked;
    // An uncompressed resource is viewed directly in the QResource's data, for its recorded size.
    return QByteArrayView(reinterpret_cast<const char *>(m_resource->data()), m_resource->size());
}

bool Resource::isInPlace() const
{
    return m_resource && m_resource->compressionAlgorithm() == QResource::NoCompression;
}

void Resource::release()
{
    // Dropping the QResource makes bytes() empty and isInPlace() false.
    m_resource.reset();
    m_unpacked.clear();
}

} // namespace Platform
