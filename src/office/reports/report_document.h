#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QByteArrayView>
#include <QList>

#include <optional>
#include <string>
#include <vector>

namespace velk::office {

// The report document as the reports page holds it: each part (a member of
// the document, or of its "extended" object) packed into bytes of its own,
// with numbers as numbers and lengths before texts, about the size of the
// answer's text instead of the ten times a tree of it takes. A tab opens
// only the parts it reads (tree()); the tree is dropped once the tab is
// laid out. Made once, never changed, so it may be read on any thread.
class ReportDocument
{
public:
    // The parts a tab reads: members of the document, and members of its
    // "extended" object.
    struct Parts
    {
        QList<const char *> members;
        QList<const char *> extended;
    };

    ReportDocument() = default;

    // Reads an answer's bytes, which must hold a JSON object; throws
    // core::JsonFormatError for bytes that are not JSON or are nested deeper
    // than the tree reader allows, and core::JsonShapeError for JSON that
    // is not an object.
    static ReportDocument read(QByteArrayView bytes);
    // The same from a tree at hand.
    static ReportDocument of(const core::Json &document);

    // A document holding only `parts`, each as received: a member that was
    // not there is not there, an "extended" that is not an object is kept
    // as it came.
    core::Json tree(const Parts &parts) const;
    // The whole document as a tree, members in their order.
    core::Json whole() const;

    // The bytes the parts take.
    qsizetype packedSize() const;

private:
    struct Part
    {
        std::string key;
        // Where its bytes stand in m_packed.
        std::size_t begin = 0;
        std::size_t end = 0;
        // "extended" as an object: where it stands; its members are in
        // m_extended.
        bool extendedObject = false;
    };

    static const Part *find(const std::vector<Part> &parts, const char *key);
    core::Json open(const Part &part) const;

    std::string m_packed;
    std::vector<Part> m_members;
    std::optional<std::vector<Part>> m_extended;
};

} // namespace velk::office
