#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A strict, non-validating XML 1.0 scanner over UTF-8 text held in memory, reporting start tags
// and their attributes as it goes; it builds no tree, so its memory stays a small fraction of
// the text whatever the document holds.
//
// Everything that makes a document not well-formed is an error with its offset and reason:
// characters XML does not allow (raw or by reference, NUL included), bytes that are not UTF-8,
// names that are not names, "<" or a bare "&" in an attribute value, entities other than the
// five predefined ones (a document without a document type defines none), attributes given
// twice, end tags that do not match, "--" in comments, "]]>" in text, text or a second element
// outside the root, a misplaced or malformed XML declaration. A document type declaration stops
// the scan with its own status, so that the caller can refuse it in its own words.
//
// Attribute values reach the handler as XML defines them: references replaced, and each literal
// tab, line feed, carriage return or CR LF pair turned into one blank.
//
// The text must be followed by a NUL byte (QByteArray guarantees one); no NUL may occur inside,
// which the character check makes sure of before anything else is looked at.
class XmlScanner {
public:
    enum class Status { Ok, Error, DocumentType, Stopped };

    // The text may be at most 4 GiB: offsets are kept in 32 bits.
    XmlScanner(const char *text, qsizetype size) : m_begin(text), m_end(text + size) {}

    // The handler receives:
    //   bool StartElement(const char *name, size_t length, size_t depth)
    //       depth 0 is the root; returns whether it wants this element's attribute values;
    //   bool Attribute(const char *name, size_t nameLength, const char *value,
    //                  size_t valueLength, bool valueStays)
    //       valueStays: the value points into the text and stays valid for the whole scan;
    //       otherwise it is valid only during the call;
    //   bool EndOfStartTag()
    // and returning false from Attribute or EndOfStartTag stops the scan (Status::Stopped).
    template <class Handler> Status Scan(Handler &handler);

    // Where the error was found (an offset into the text) and why, translated.
    qsizetype ErrorOffset() const { return m_errorOffset; }
    const QString &ErrorReason() const { return m_errorReason; }
    // The offset of the element being reported, for progress.
    qsizetype Offset(const char *at) const { return at - m_begin; }

    // The first byte that does not begin a character XML allows, or -1; *notUtf8 tells whether
    // it is a byte sequence that is not UTF-8 at all.
    static qsizetype FindDisallowedCharacter(const char *text, qsizetype size, bool *notUtf8);

private:
    enum ByteClass : std::uint8_t { kPlain, kLess, kAmpersand, kBracket, kQuote, kSpace, kNul };

    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };

    static const std::uint8_t *ByteClasses();
    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    Status Fail(const char *at, const char *reason);
    Status FailText(const char *at, const QString &reason);

    const char *SkipSpace(const char *p) const {
        while (IsSpace(*p))
            ++p;
        return p;
    }
    // The end of the name starting at p, or p itself when no name starts there.
    const char *NameEnd(const char *p) const;
    // Checks a reference starting at "&"; returns the position after ";" or nullptr (error
    // set). Appends the referenced text to out when out is given.
    const char *Reference(const char *p, std::string *out);
    bool XmlDeclaration(const char *&p);
    bool ProcessingInstruction(const char *&p);
    bool Comment(const char *&p);
    bool CharacterData(const char *&p);
    bool AttributesAreUnique();
    // The text of content from p up to the next "<"; false (error set) on a bad reference,
    // "]]>" or the end of the text.
    bool Text(const char *&p);

    template <class Handler>
    bool StartTag(const char *&p, size_t depth, Handler &handler, bool &empty);

    const char *m_begin;
    const char *m_end;
    qsizetype m_errorOffset = -1;
    QString m_errorReason;
    std::vector<Span> m_open;       // the start tags not yet closed
    std::vector<Span> m_attributes; // the names of the current start tag
    std::string m_value;            // an attribute value with references or line breaks
};

template <class Handler>
bool XmlScanner::StartTag(const char *&p, size_t depth, Handler &handler, bool &empty) {
    const std::uint8_t *classes = ByteClasses();
    const char *name = p + 1;
    const char *nameEnd = NameEnd(name);
    if (nameEnd == name) {
        Fail(name, QT_TRANSLATE_NOOP("CellarDocument", "a name that is not valid"));
        return false;
    }
    const bool wanted = handler.StartElement(name, size_t(nameEnd - name), depth);
    m_attributes.clear();
    const char *q = nameEnd;
    for (;;) {
        const char *afterSpace = SkipSpace(q);
        const bool spaced = afterSpace != q;
        q = afterSpace;
        if (*q == '>') {
            ++q;
            empty = false;
            break;
        }
        if (*q == '/') {
            if (q[1] != '>') {
                Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "a start tag that is not closed"));
                return false;
            }
            q += 2;
            empty = true;
            break;
        }
        if (*q == '\0') {
            Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "a start tag that is not closed"));
            return false;
        }
        const char *attributeName = q;
        const char *attributeNameEnd = NameEnd(q);
        if (attributeNameEnd == q) {
            Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "a name that is not valid"));
            return false;
        }
        if (!spaced) {
            Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "a blank missing before an attribute"));
            return false;
        }
        m_attributes.push_back(
            Span{std::uint32_t(attributeName - m_begin), std::uint32_t(attributeNameEnd - q)});
        q = SkipSpace(attributeNameEnd);
        if (*q != '=') {
            Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "an attribute without a value"));
            return false;
        }
        q = SkipSpace(q + 1);
        const char quote = *q;
        if (quote != '"' && quote != '\'') {
            Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "an attribute value without quotes"));
            return false;
        }
        const char *value = ++q;
        bool plain = true;
        for (;;) {
            const std::uint8_t kind = classes[std::uint8_t(*q)];
            if (kind == kPlain || kind == kBracket) {
                ++q;
            } else if (kind == kQuote) {
                if (*q == quote)
                    break;
                ++q;
            } else if (kind == kSpace) {
                plain = plain && *q == ' ';
                ++q;
            } else if (kind == kAmpersand) {
                plain = false;
                q = Reference(q, nullptr);
                if (!q)
                    return false;
            } else if (kind == kLess) {
                Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "a \"<\" in an attribute value"));
                return false;
            } else {
                Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "an attribute value that is not "
                                                            "closed"));
                return false;
            }
        }
        if (wanted) {
            bool go;
            if (plain) {
                go = handler.Attribute(attributeName, size_t(attributeNameEnd - attributeName),
                                       value, size_t(q - value), true);
            } else {
                m_value.clear();
                for (const char *at = value; at < q;) {
                    if (*at == '&') {
                        at = Reference(at, &m_value);
                    } else if (*at == '\r') {
                        m_value.push_back(' ');
                        at += at[1] == '\n' ? 2 : 1;
                    } else {
                        m_value.push_back(IsSpace(*at) ? ' ' : *at);
                        ++at;
                    }
                }
                go = handler.Attribute(attributeName, size_t(attributeNameEnd - attributeName),
                                       m_value.data(), m_value.size(), false);
            }
            if (!go) {
                m_errorOffset = attributeName - m_begin;
                return false;
            }
        }
        ++q;
    }
    if (m_attributes.size() > 1 && !AttributesAreUnique())
        return false;
    if (wanted && !handler.EndOfStartTag()) {
        m_errorOffset = p - m_begin;
        return false;
    }
    p = q;
    return true;
}

template <class Handler> XmlScanner::Status XmlScanner::Scan(Handler &handler) {
    m_errorOffset = -1;
    m_errorReason.clear();
    m_open.clear();
    const auto stoppedOrError = [this]() {
        return m_errorReason.isEmpty() ? Status::Stopped : Status::Error;
    };

    bool notUtf8 = false;
    const qsizetype bad = FindDisallowedCharacter(m_begin, m_end - m_begin, &notUtf8);
    if (bad >= 0)
        return Fail(
            m_begin + bad,
            notUtf8 ? QT_TRANSLATE_NOOP("CellarDocument", "a byte that is not valid UTF-8")
                    : QT_TRANSLATE_NOOP("CellarDocument", "a character that XML does not allow"));

    const char *p = m_begin;
    if (p[0] == '<' && p[1] == '?' && p[2] == 'x' && p[3] == 'm' && p[4] == 'l' &&
        (IsSpace(p[5]) || p[5] == '?')) {
        if (!XmlDeclaration(p))
            return Status::Error;
    }

    // Before the root: blanks, comments and processing instructions.
    for (;;) {
        p = SkipSpace(p);
        if (*p == '\0')
            return Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "no root element"));
        if (*p != '<')
            return Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "text outside the root element"));
        if (p[1] == '?') {
            if (!ProcessingInstruction(p))
                return Status::Error;
        } else if (p[1] == '!') {
            if (p[2] == '-' && p[3] == '-') {
                if (!Comment(p))
                    return Status::Error;
            } else if (std::strncmp(p + 2, "DOCTYPE", 7) == 0) {
                return Status::DocumentType;
            } else {
                return Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "markup that is not allowed "
                                                                   "here"));
            }
        } else {
            break;
        }
    }

    bool empty = false;
    const char *rootStart = p;
    if (!StartTag(p, 0, handler, empty))
        return stoppedOrError();
    if (!empty) {
        m_open.push_back(Span{std::uint32_t(rootStart + 1 - m_begin),
                              std::uint32_t(NameEnd(rootStart + 1) - rootStart - 1)});
    }
    while (!m_open.empty()) {
        if (*p != '<' && !Text(p))
            return Status::Error;
        const char next = p[1];
        if (next == '/') {
            const char *name = p + 2;
            const Span open = m_open.back();
            const char *nameEnd = NameEnd(name);
            if (size_t(nameEnd - name) != open.length ||
                std::memcmp(name, m_begin + open.offset, open.length) != 0)
                return Fail(name, QT_TRANSLATE_NOOP("CellarDocument",
                                                    "an end tag that does not match its start "
                                                    "tag"));
            p = SkipSpace(nameEnd);
            if (*p != '>')
                return Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "an end tag that is not "
                                                                   "closed"));
            ++p;
            m_open.pop_back();
        } else if (next == '!') {
            if (p[2] == '-' && p[3] == '-') {
                if (!Comment(p))
                    return Status::Error;
            } else if (std::strncmp(p + 2, "[CDATA[", 7) == 0) {
                if (!CharacterData(p))
                    return Status::Error;
            } else {
                return Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "markup that is not allowed "
                                                                   "here"));
            }
        } else if (next == '?') {
            if (!ProcessingInstruction(p))
                return Status::Error;
        } else {
            const char *start = p;
            if (!StartTag(p, m_open.size(), handler, empty))
                return stoppedOrError();
            if (!empty)
                m_open.push_back(Span{std::uint32_t(start + 1 - m_begin),
                                      std::uint32_t(NameEnd(start + 1) - start - 1)});
        }
    }
    m_open.shrink_to_fit();

    // After the root: blanks, comments and processing instructions.
    for (;;) {
        p = SkipSpace(p);
        if (*p == '\0')
            return Status::Ok;
        if (*p != '<')
            return Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "text outside the root element"));
        if (p[1] == '?') {
            if (!ProcessingInstruction(p))
                return Status::Error;
        } else if (p[1] == '!' && p[2] == '-' && p[3] == '-') {
            if (!Comment(p))
                return Status::Error;
        } else if (p[1] == '!') {
            return Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "markup that is not allowed here"));
        } else {
            return Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "a second root element"));
        }
    }
}
