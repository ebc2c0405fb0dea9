#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

class QResource;

namespace Platform {

// A resource compiled into the program, addressed by a type and a name that both
// compare without regard to ASCII case ("TEXT"/"ALBO", "HTML"/"CONSCOMM").
// Resources are stored uncompressed, so bytes() points at them in place.
class Resource final
{
public:
    // The resource of that type and name, or nothing when there is none.
    static std::optional<Resource> find(QStringView type, QStringView name);

    Resource(Resource &&) noexcept;
    Resource &operator=(Resource &&) noexcept;
    ~Resource();

    // Its bytes, exactly as many as its recorded size; empty once released.
    QByteArrayView bytes() const;
    qsizetype size() const { return bytes().size(); }
    // Whether bytes() points into the program itself, where they stay unchanged
    // until it ends, also after release().
    bool isInPlace() const;

    // Gives the resource back; bytes() is empty afterwards. Also done on destruction.
    void release();

    // The resource tree searched, ":/" unless a test points it at a tree of its own.
    static QString root();
    static void setRoot(const QString &root);

private:
    explicit Resource(std::unique_ptr<QResource> resource);

    std::unique_ptr<QResource> m_resource;
    QByteArray m_unpacked; // only for a resource that was stored compressed after all
};

} // namespace Platform
