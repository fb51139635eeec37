/*
 * Implements the out-of-line parts of XmlScanner: the character check that runs before the scan,
 * the byte-class table that the text and attribute loops dispatch on, and the recognisers for
 * references, names, the XML declaration, processing instructions, comments, CDATA sections and
 * duplicate attributes. Each recogniser takes a position, moves it past what it read and returns
 * success, or records the first error through Fail and returns false or nullptr. They read past
 * the current byte freely, relying on the NUL after the text to stop every loop at the end.
 */
#include "XmlScanner.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The code point of the UTF-8 sequence at p (already known to be valid) and its length.
char32_t DecodeAt(const char *p, int *length) {
    // Only the lead byte is tested, because FindDisallowedCharacter has already refused malformed
    // sequences, so the length follows from the lead's high bits.
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    if (u[0] < 0x80) {
        *length = 1;
        return u[0];
    }
    if (u[0] < 0xE0) {
        *length = 2;
        return char32_t(((u[0] & 0x1F) << 6) | (u[1] & 0x3F));
    }
    if (u[0] < 0xF0) {
        *length = 3;
        return char32_t(((u[0] & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F));
    }
    *length = 4;
    return char32_t(((u[0] & 0x07) << 18) | ((u[1] & 0x3F) << 12) | ((u[2] & 0x3F) << 6) |
                    (u[3] & 0x3F));
}

// ASCII letters, '_' and ':' start a name; beyond ASCII only the listed ranges do, which leave out
// for example U+00D7 and U+00F7.
bool IsNameStart(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameCharacter(char32_t c) {
    // Name characters add digits, '-', '.', U+00B7 and two combining ranges to the start
    // characters.
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsXmlCharacter(char32_t c) {
    // Excludes the other controls, the surrogates, U+FFFE and U+FFFF; used for character
    // references, whose code points did not pass the raw byte check.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(char32_t c, std::string &out) {
    // Callers pass only code points accepted by IsXmlCharacter, so the four-byte branch stays
    // within U+10FFFF. Example: U+00E9 gives 0xC3 0xA9.
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

bool IsAsciiNameStart(char c) {
    // Fast path for NameEnd, equal to IsNameStart on ASCII.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool IsAsciiNameCharacter(char c) {
    return IsAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The length of the valid UTF-8 sequence of an allowed character at p, 0 for a sequence that
// is not UTF-8, -1 for a UTF-8 character that XML does not allow.
int NonAsciiLength(const unsigned char *p) {
    // The accepted leads leave out C0, C1 and F5 and above, which never start a valid sequence;
    // the second-byte bounds refuse overlong forms, surrogates (ED A0 and up) and values past
    // U+10FFFF (F4 90 and up). All four bytes may be read, so the caller must provide them.
    const unsigned lead = p[0];
    const auto continuation = [](unsigned byte) { return (byte & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(p[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned second = p[1];
        if (!continuation(second) || !continuation(p[2]))
            return 0;
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F))
            return 0; // overlong, or a surrogate
        if (lead == 0xEF && second == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))
            return -1; // U+FFFE, U+FFFF
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned second = p[1];
        if (!continuation(second) || !continuation(p[2]) || !continuation(p[3]))
            return 0;
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

const std::uint8_t *XmlScanner::ByteClasses() {
    // Built once on first use. Every byte not listed is kPlain, including all bytes from 0x80 up,
    // so multibyte characters pass unchanged through the text and attribute loops.
    static const auto classes = [] {
        std::array<std::uint8_t, 256> table{};
        table[0] = kNul;
        table[std::uint8_t('<')] = kLess;
        table[std::uint8_t('&')] = kAmpersand;
        table[std::uint8_t(']')] = kBracket;
        table[std::uint8_t('"')] = kQuote;
        table[std::uint8_t('\'')] = kQuote;
        for (const char c : {' ', '\t', '\n', '\r'})
            table[std::uint8_t(c)] = kSpace;
        return table;
    }();
    return classes.data();
}

qsizetype XmlScanner::FindDisallowedCharacter(const char *text, qsizetype size, bool *notUtf8) {
    *notUtf8 = false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    constexpr std::uint64_t kToControl = 0x6060606060606060ull;
    qsizetype i = 0;
    while (i < size) {
        // Eight printable ASCII bytes at a time: no high bit, and each byte plus 0x60 reaches
        // 0x80 exactly when the byte is at least 0x20.
        if (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            // Example: 0x1F + 0x60 = 0x7F leaves the high bit clear, so a word holding a control
            // byte falls through to the byte-by-byte path. No carry crosses bytes because each
            // byte is below 0x80 and 0x7F + 0x60 is still below 0x100.
            if ((word & kHigh) == 0 && ((word + kToControl) & kHigh) == kHigh) {
                i += 8;
                continue;
            }
        }
        const unsigned byte = bytes[i];
        if (byte >= 0x20 && byte < 0x80) {
            ++i;
        } else if (byte < 0x20) {
            // Below 0x20 only tab, LF and CR are allowed; NUL is refused here, which the scanner's
            // NUL-terminated loops rely on.
            if (byte != '\t' && byte != '\n' && byte != '\r')
                return i;
            ++i;
        } else {
            // A sequence cut by the end of the text meets the terminating NUL and is refused.
            const int length = size - i >= 4 ? NonAsciiLength(bytes + i) : [&] {
                // NonAsciiLength reads up to four bytes, so when fewer remain they are copied into
                // zeroes to stay inside the text.
                unsigned char tail[4] = {0, 0, 0, 0};
                std::memcpy(tail, bytes + i, size_t(size - i));
                return NonAsciiLength(tail);
            }();
            if (length <= 0) {
                *notUtf8 = length == 0;
                return i;
            }
            i += length;
        }
    }
    return -1;
}

XmlScanner::Status XmlScanner::Fail(const char *at, const char *reason) {
    // reason is an untranslated literal marked with QT_TRANSLATE_NOOP and is translated here in
    // the same context.
    return FailText(at, QCoreApplication::translate("CellarDocument", reason));
}

XmlScanner::Status XmlScanner::FailText(const char *at, const QString &reason) {
    // Only the first error is kept, so a later Fail while returning up the call chain leaves the
    // original. A handler stop sets the offset without a reason; an empty reason lets a real error
    // fill in both.
    if (m_errorOffset < 0 || m_errorReason.isEmpty()) {
        m_errorOffset = at - m_begin;
        m_errorReason = reason;
    }
    return Status::Error;
}

const char *XmlScanner::NameEnd(const char *p) const {
    // Walks whole characters, testing ASCII directly and decoding the rest. It stops at the first
    // byte that cannot go on with the name, the terminating NUL included, so it never passes the
    // end.
    const char *q = p;
    bool first = true;
    for (;;) {
        const char c = *q;
        if (std::uint8_t(c) < 0x80) {
            if (first ? !IsAsciiNameStart(c) : !IsAsciiNameCharacter(c))
                return first ? p : q;
            ++q;
        } else {
            int length = 0;
            const char32_t code = DecodeAt(q, &length);
            if (first ? !IsNameStart(code) : !IsNameCharacter(code))
                return first ? p : q;
            q += length;
        }
        first = false;
    }
}

const char *XmlScanner::Reference(const char *p, std::string *out) {
    const char *q = p + 1;
    // Character reference: decimal, or hex only after a lowercase 'x'. "&#X41;" finds no digits
    // and fails as not valid.
    if (*q == '#') {
        ++q;
        const bool hex = *q == 'x';
        if (hex)
            ++q;
        const char *digits = q;
        char32_t code = 0;
        bool tooLarge = false;
        for (;; ++q) {
            const char c = *q;
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                break;
            // Past U+10FFFF the value stops growing, so a long run of digits cannot wrap char32_t
            // back into range; the digits are still consumed to reach the ';'.
            if (!tooLarge) {
                code = code * (hex ? 16 : 10) + char32_t(digit);
                tooLarge = code > 0x10FFFF;
            }
        }
        // Example: "&#;" and "&#65 " both fail here.
        if (q == digits || *q != ';') {
            Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "a character reference that is not "
                                                        "valid"));
            return nullptr;
        }
        // Example: "&#0;" and "&#xD800;" parse but are refused here.
        if (tooLarge || !IsXmlCharacter(code)) {
            Fail(p, QT_TRANSLATE_NOOP("CellarDocument",
                                      "a reference to a character that XML does not allow"));
            return nullptr;
        }
        if (out)
            AppendUtf8(code, *out);
        return q + 1;
    }
    // Entity reference: a name followed by ';'. Only the five predefined entities are known, since
    // no document type is read.
    const char *nameEnd = NameEnd(q);
    if (nameEnd == q || *nameEnd != ';') {
        Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "a \"&\" that does not start a reference"));
        return nullptr;
    }
    static constexpr std::array<std::pair<std::string_view, char>, 5> kPredefined = {
        {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}}};
    const std::string_view name(q, size_t(nameEnd - q));
    for (const auto &[entity, character] : kPredefined) {
        if (name == entity) {
            if (out)
                out->push_back(character);
            return nameEnd + 1;
        }
    }
    FailText(p, QCoreApplication::translate("CellarDocument", "an undefined entity \"&%1;\"")
                    .arg(QString::fromUtf8(q, nameEnd - q)));
    return nullptr;
}

bool XmlScanner::XmlDeclaration(const char *&p) {
    // Entered with p at "<?xml" followed by a blank or '?'. version, encoding and standalone must
    // come in that order, and each of the last two only after a blank. On success p moves past
    // "?>".
    const char *start = p;
    const char *q = p + 5;
    const auto bad = [&]() {
        Fail(start, QT_TRANSLATE_NOOP("CellarDocument", "an XML declaration that is not valid"));
        return false;
    };
    // One pseudo-attribute: name, "=", a quoted value; returns the value's bounds.
    const auto pseudo = [&](const char *name, const char *&value, const char *&valueEnd) {
        const size_t length = std::strlen(name);
        if (std::strncmp(q, name, length) != 0)
            return false;
        const char *r = SkipSpace(q + length);
        if (*r != '=')
            return false;
        r = SkipSpace(r + 1);
        const char quote = *r;
        if (quote != '"' && quote != '\'')
            return false;
        value = ++r;
        // A value also stops at '<' or '?', so an unclosed quote fails inside the declaration
        // instead of searching the whole document.
        while (*r && *r != quote && *r != '<' && *r != '?')
            ++r;
        if (*r != quote)
            return false;
        valueEnd = r;
        q = r + 1;
        return true;
    };
    const char *value = nullptr;
    const char *valueEnd = nullptr;
    q = SkipSpace(q);
    if (!pseudo("version", value, valueEnd))
        return bad();
    // "1." and digits: every 1.x document is read as XML 1.0.
    if (valueEnd - value < 3 || value[0] != '1' || value[1] != '.' ||
        !std::all_of(value + 2, valueEnd, [](char c) { return c >= '0' && c <= '9'; }))
        return bad();
    const char *beforeSpace = q;
    q = SkipSpace(q);
    // pseudo moves q only when it matches, so a failed match for encoding leaves q where the
    // standalone attempt needs it.
    if (q != beforeSpace && pseudo("encoding", value, valueEnd)) {
        // Only the form of the encoding name is checked here: a letter, then letters, digits, '.',
        // '_' or '-'.
        const bool letter = valueEnd > value &&
                            ((*value >= 'A' && *value <= 'Z') || (*value >= 'a' && *value <= 'z'));
        if (!letter || !std::all_of(value, valueEnd, [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
            }))
            return bad();
        beforeSpace = q;
        q = SkipSpace(q);
    }
    if (q != beforeSpace && pseudo("standalone", value, valueEnd)) {
        const std::string_view flag(value, size_t(valueEnd - value));
        if (flag != "yes" && flag != "no")
            return bad();
        q = SkipSpace(q);
    }
    // Anything left over fails here, such as an attribute out of order or an unknown name.
    if (q[0] != '?' || q[1] != '>')
        return bad();
    p = q + 2;
    return true;
}

bool XmlScanner::ProcessingInstruction(const char *&p) {
    const char *target = p + 2;
    const char *targetEnd = NameEnd(target);
    if (targetEnd == target) {
        Fail(target, QT_TRANSLATE_NOOP("CellarDocument", "a name that is not valid"));
        return false;
    }
    // OR 0x20 folds case, so "xml", "XML" and "Xml" are all refused. The declaration itself is
    // consumed by Scan only at the very start of the text.
    if (targetEnd - target == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
        (target[2] | 0x20) == 'l') {
        Fail(p, QT_TRANSLATE_NOOP("CellarDocument",
                                  "an XML declaration that is not at the start of the file"));
        return false;
    }
    const char *q = targetEnd;
    // The target must be followed by "?>" or a blank, so bytes that are not name characters cannot
    // follow it directly.
    if (!(q[0] == '?' && q[1] == '>') && !IsSpace(*q)) {
        Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "a processing instruction that is not "
                                                    "valid"));
        return false;
    }
    for (;;) {
        // The search is bounded by m_end. q[1] may be the terminating NUL, which never equals '>'.
        const void *mark = std::memchr(q, '?', size_t(m_end - q));
        if (!mark) {
            Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "a processing instruction that is not "
                                                        "closed"));
            return false;
        }
        q = static_cast<const char *>(mark);
        if (q[1] == '>') {
            p = q + 2;
            return true;
        }
        ++q;
    }
}

bool XmlScanner::Comment(const char *&p) {
    // p is at "<!--".
    const char *q = p + 4;
    for (;;) {
        const void *dash = std::memchr(q, '-', size_t(m_end - q));
        if (!dash) {
            Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "a comment that is not closed"));
            return false;
        }
        q = static_cast<const char *>(dash);
        if (q[1] == '-') {
            // Any "--" ends the comment, so it must be followed by '>': "<!-- a -- b -->" fails at
            // the inner pair, and so does "--->".
            if (q[2] != '>') {
                Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "\"--\" inside a comment"));
                return false;
            }
            p = q + 3;
            return true;
        }
        ++q;
    }
}

bool XmlScanner::CharacterData(const char *&p) {
    // p is at "<![CDATA[".
    const char *q = p + 9;
    for (;;) {
        const void *bracket = std::memchr(q, ']', size_t(m_end - q));
        if (!bracket) {
            Fail(p, QT_TRANSLATE_NOOP("CellarDocument", "a CDATA section that is not closed"));
            return false;
        }
        q = static_cast<const char *>(bracket);
        // A lone ']' or a "]]" without '>' is content; the search resumes after it.
        if (q[1] == ']' && q[2] == '>') {
            p = q + 3;
            return true;
        }
        ++q;
    }
}

bool XmlScanner::Text(const char *&p) {
    // Reads character data through the class table. Quotes, blanks and non-ASCII bytes are plain
    // here. References are only checked, not expanded, because text content never reaches the
    // handler.
    const std::uint8_t *classes = ByteClasses();
    const char *q = p;
    for (;;) {
        const std::uint8_t kind = classes[std::uint8_t(*q)];
        if (kind == kLess) {
            p = q;
            return true;
        }
        if (kind == kAmpersand) {
            q = Reference(q, nullptr);
            if (!q)
                return false;
        } else if (kind == kBracket) {
            if (q[1] == ']' && q[2] == '>') {
                Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "\"]]>\" in text"));
                return false;
            }
            ++q;
        } else if (kind == kNul) {
            Fail(q, QT_TRANSLATE_NOOP("CellarDocument", "an element that is not closed"));
            return false;
        } else {
            ++q;
        }
    }
}

bool XmlScanner::AttributesAreUnique() {
    // Compares names by their bytes in the text. Up to 16 names are checked pairwise. More are
    // sorted in a copy, with ties ordered by offset, so the error points at the later of two equal
    // names.
    const auto same = [this](const Span &a, const Span &b) {
        return a.length == b.length &&
               std::memcmp(m_begin + a.offset, m_begin + b.offset, a.length) == 0;
    };
    const size_t count = m_attributes.size();
    if (count <= 16) {
        for (size_t i = 1; i < count; ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (same(m_attributes[i], m_attributes[j])) {
                    Fail(m_begin + m_attributes[i].offset,
                         QT_TRANSLATE_NOOP("CellarDocument", "an attribute given twice"));
                    return false;
                }
            }
        }
        return true;
    }
    // Many attributes: sort the names so that a repeated one stands beside its first.
    std::vector<Span> sorted = m_attributes;
    const auto view = [this](const Span &span) {
        return std::string_view(m_begin + span.offset, span.length);
    };
    std::sort(sorted.begin(), sorted.end(), [&](const Span &a, const Span &b) {
        const int order = view(a).compare(view(b));
        return order < 0 || (order == 0 && a.offset < b.offset);
    });
    for (size_t i = 1; i < count; ++i) {
        if (same(sorted[i], sorted[i - 1])) {
            Fail(m_begin + sorted[i].offset,
                 QT_TRANSLATE_NOOP("CellarDocument", "an attribute given twice"));
            return false;
        }
    }
    return true;
}
