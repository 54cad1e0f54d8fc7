/*
 * Turns a JSON text into a tree of values by recursive descent and gives typed access to it. One
 * parser object walks the text with a single position that its methods share: the first character
 * that is not blank selects the kind of value, and arrays and objects call back into the same
 * method for their contents. The finished tree owns its strings, so the source text may go once
 * parsing returns. Accessors check the kind of value first and throw on a mismatch rather than
 * convert.
 */
#ifndef KAVREL_TESTS_SUPPORT_MINIJSON_H
#define KAVREL_TESTS_SUPPORT_MINIJSON_H

// A small, strict JSON reader for test fixtures (RFC 8259): objects keep
// their members in order, numbers keep their text so that 64-bit integers
// stay exact. Anything malformed, and any trailing text, throws
// std::runtime_error with the offset of the fault.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace MiniJson
{

class Value
{
public:
    enum Type
    {
        NULL_VALUE,
        BOOLEAN,
        NUMBER,
        STRING,
        ARRAY,
        OBJECT
    };

    Value() : type_(NULL_VALUE), boolean_(false) {}

    Type type() const { return type_; }
    bool isNull() const { return type_ == NULL_VALUE; }

    bool asBool() const
    {
        expect(BOOLEAN, "a boolean");
        return boolean_;
    }

    /// A non-negative integer that fits 64 bits.
    unsigned long long asUInt() const
    {
        // A sign, fraction or exponent is refused by its spelling, so 1e3 and -0 fail too. The
        // minus must be caught here because strtoull accepts it and wraps the result round to a
        // large positive number.
        expect(NUMBER, "a number");
        if (text_.empty() || text_[0] == '-' || text_.find_first_of(".eE") != std::string::npos)
            throw std::runtime_error("JSON: not an unsigned integer: " + text_);
        // strtoull reports overflow through errno but never clears it, so an older error would
        // otherwise look like a failure here. 18446744073709551615 passes and 18446744073709551616
        // throws.
        errno = 0;
        char* end = nullptr;
        unsigned long long const v = std::strtoull(text_.c_str(), &end, 10);
        if (errno != 0 || *end != 0)
            throw std::runtime_error("JSON: integer out of range: " + text_);
        return v;
    }

    long long asInt() const
    {
        // Here a minus is allowed and the range is that of long long, so -9223372036854775808
        // passes while 9223372036854775808 throws. As above, 1e3 is refused although its value is
        // whole.
        expect(NUMBER, "a number");
        if (text_.find_first_of(".eE") != std::string::npos)
            throw std::runtime_error("JSON: not an integer: " + text_);
        errno = 0;
        char* end = nullptr;
        long long const v = std::strtoll(text_.c_str(), &end, 10);
        if (errno != 0 || *end != 0)
            throw std::runtime_error("JSON: integer out of range: " + text_);
        return v;
    }

    std::string const& asString() const
    {
        expect(STRING, "a string");
        return text_;
    }

    /// Elements of an array, members of an object.
    std::size_t size() const
    {
        // Two kinds are valid, so the array is handled first and the check for an object then
        // rejects the rest. Names that occur twice in an object count twice.
        if (type_ == ARRAY)
            return elements_.size();
        expect(OBJECT, "an array or object");
        return members_.size();
    }

    Value const& operator[](std::size_t index) const
    {
        expect(ARRAY, "an array");
        if (index >= elements_.size())
            throw std::runtime_error("JSON: index past the end of an array");
        return elements_[index];
    }

    // Throws when the value is not an object, so false means only that the member is absent.
    bool has(std::string const& name) const
    {
        expect(OBJECT, "an object");
        for (auto const& m : members_)
            if (m.first == name)
                return true;
        return false;
    }

    // Searches from the front, so the first of several members with the same name is returned. A
    // missing name throws; has() is the way to test for an optional one.
    Value const& operator[](std::string const& name) const
    {
        expect(OBJECT, "an object");
        for (auto const& m : members_)
            if (m.first == name)
                return m.second;
        throw std::runtime_error("JSON: no member \"" + name + "\"");
    }

    std::vector<std::pair<std::string, Value>> const& members() const
    {
        expect(OBJECT, "an object");
        return members_;
    }

    /// Parses one JSON text.
    static Value parse(std::string const& text)
    {
        Parser parser(text);
        Value v = parser.value(0);
        // A value ends right after its last character, so blanks behind it must be passed before
        // the test for the end of the text. This test also catches 01, which is read as the number
        // 0 followed by a stray 1.
        parser.skipBlanks();
        if (parser.pos_ != text.size())
            parser.fail("text after the value");
        return v;
    }

private:
    void expect(Type t, char const* what) const
    {
        if (type_ != t)
            throw std::runtime_error(std::string("JSON: value is not ") + what);
    }

    // Holds the position of the next unread character. As a nested type it can fill the private
    // fields of the values it builds.
    struct Parser
    {
        explicit Parser(std::string const& text) : text_(text), pos_(0) {}

        [[noreturn]] void fail(char const* what) const
        {
            throw std::runtime_error("JSON: " + std::string(what) + " at offset " + std::to_string(pos_));
        }

        void skipBlanks()
        {
            while (pos_ < text_.size() &&
                   (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
                ++pos_;
        }

        // Moves past blanks but leaves the character it returns unread, so callers advance the
        // position themselves once they accept it.
        char peek()
        {
            skipBlanks();
            if (pos_ >= text_.size())
                fail("unexpected end");
            return text_[pos_];
        }

        void literal(char const* word)
        {
            for (char const* p = word; *p; ++p, ++pos_)
                if (pos_ >= text_.size() || text_[pos_] != *p)
                    fail("invalid literal");
        }

        Value value(int depth)
        {
            // Bounds the recursion, so deeply nested input ends in an exception instead of
            // exhausting the stack. The outermost value has depth 0, so 65 nested arrays are
            // accepted if the innermost is empty, and anything inside that one fails.
            if (depth > 64)
                fail("nesting too deep");
            Value v;
            char const c = peek();
            if (c == '{')
            {
                v.type_ = OBJECT;
                ++pos_;
                // The empty object is handled before the loop because the loop demands a name on
                // each round. That is also what rejects a trailing comma, as in {"a":1,}.
                if (peek() == '}')
                {
                    ++pos_;
                    return v;
                }
                for (;;)
                {
                    if (peek() != '"')
                        fail("expected a member name");
                    std::string name = string();
                    if (peek() != ':')
                        fail("expected ':'");
                    ++pos_;
                    Value member = value(depth + 1);
                    v.members_.emplace_back(std::move(name), std::move(member));
                    char const next = peek();
                    ++pos_;
                    if (next == '}')
                        return v;
                    if (next != ',')
                        fail("expected ',' or '}'");
                }
            }
            if (c == '[')
            {
                v.type_ = ARRAY;
                ++pos_;
                // As with objects, only an empty array may close here. In [1,] the loop asks for
                // another value, finds the bracket and fails as an invalid number.
                if (peek() == ']')
                {
                    ++pos_;
                    return v;
                }
                for (;;)
                {
                    v.elements_.push_back(value(depth + 1));
                    char const next = peek();
                    ++pos_;
                    if (next == ']')
                        return v;
                    if (next != ',')
                        fail("expected ',' or ']'");
                }
            }
            if (c == '"')
            {
                v.type_ = STRING;
                v.text_ = string();
                return v;
            }
            if (c == 't' || c == 'f')
            {
                v.type_ = BOOLEAN;
                v.boolean_ = c == 't';
                literal(c == 't' ? "true" : "false");
                return v;
            }
            if (c == 'n')
            {
                literal("null");
                return v;
            }
            // Whatever matched no earlier case is tried as a number, so a stray character is
            // reported as an invalid number.
            v.type_ = NUMBER;
            v.text_ = number();
            return v;
        }

        static bool digit(char c) { return c >= '0' && c <= '9'; }

        std::string number()
        {
            std::size_t const start = pos_;
            if (pos_ < text_.size() && text_[pos_] == '-')
                ++pos_;
            if (pos_ >= text_.size() || !digit(text_[pos_]))
                fail("invalid number");
            // A leading zero must stand alone as the integer part, so 0.5 is read whole but 01
            // stops after the 0.
            if (text_[pos_] == '0')
                ++pos_;
            else
                while (pos_ < text_.size() && digit(text_[pos_]))
                    ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '.')
            {
                ++pos_;
                if (pos_ >= text_.size() || !digit(text_[pos_]))
                    fail("invalid fraction");
                while (pos_ < text_.size() && digit(text_[pos_]))
                    ++pos_;
            }
            if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E'))
            {
                ++pos_;
                if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
                    ++pos_;
                if (pos_ >= text_.size() || !digit(text_[pos_]))
                    fail("invalid exponent");
                while (pos_ < text_.size() && digit(text_[pos_]))
                    ++pos_;
            }
            return text_.substr(start, pos_ - start);
        }

        unsigned hex4()
        {
            // Checking all four characters up front lets the loop read without testing for the
            // end.
            if (pos_ + 4 > text_.size())
                fail("short \\u escape");
            unsigned v = 0;
            for (int i = 0; i < 4; ++i)
            {
                char const c = text_[pos_++];
                // Each digit shifts the earlier ones up by four bits: 00E9 gives 0, 0, 14 and then
                // 14 * 16 + 9 = 233.
                v <<= 4;
                if (digit(c))
                    v |= unsigned(c - '0');
                else if (c >= 'a' && c <= 'f')
                    v |= unsigned(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F')
                    v |= unsigned(c - 'A' + 10);
                else
                    fail("invalid \\u escape");
            }
            return v;
        }

        // Appends a code point in one to four bytes, the lead byte telling the length and each
        // further byte carrying six bits. For example, 0xE9 becomes C3 A9 and 0x20AC becomes E2 82
        // AC. The caller has already joined or refused surrogates.
        static void utf8(std::string& out, unsigned cp)
        {
            if (cp < 0x80)
                out += char(cp);
            else if (cp < 0x800)
            {
                out += char(0xC0 | (cp >> 6));
                out += char(0x80 | (cp & 0x3F));
            }
            else if (cp < 0x10000)
            {
                out += char(0xE0 | (cp >> 12));
                out += char(0x80 | ((cp >> 6) & 0x3F));
                out += char(0x80 | (cp & 0x3F));
            }
            else
            {
                out += char(0xF0 | (cp >> 18));
                out += char(0x80 | ((cp >> 12) & 0x3F));
                out += char(0x80 | ((cp >> 6) & 0x3F));
                out += char(0x80 | (cp & 0x3F));
            }
        }

        /// At the opening quote.
        std::string string()
        {
            ++pos_;
            std::string out;
            for (;;)
            {
                if (pos_ >= text_.size())
                    fail("unterminated string");
                char const c = text_[pos_++];
                if (c == '"')
                    return out;
                // The cast matters where char is signed: bytes from 0x80 up would be negative and
                // be refused as control characters. They are copied through as they stand, without
                // a check that they form valid UTF-8.
                if (static_cast<unsigned char>(c) < 0x20)
                    fail("control character in string");
                if (c != '\\')
                {
                    out += c;
                    continue;
                }
                if (pos_ >= text_.size())
                    fail("unterminated escape");
                char const e = text_[pos_++];
                switch (e)
                {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u':
                {
                    unsigned cp = hex4();
                    // Code points above 0xFFFF are written as two escapes, so a high surrogate
                    // must be followed directly by a low one.
                    if (cp >= 0xD800 && cp < 0xDC00)
                    {
                        if (pos_ + 2 > text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u')
                            fail("lone high surrogate");
                        pos_ += 2;
                        unsigned const low = hex4();
                        if (low < 0xDC00 || low >= 0xE000)
                            fail("invalid low surrogate");
                        // Each half supplies ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    else if (cp >= 0xDC00 && cp < 0xE000)
                        fail("lone low surrogate");
                    utf8(out, cp);
                    break;
                }
                default:
                    fail("invalid escape");
                }
            }
        }

        // A reference, so the text must outlive the parser; parse() keeps the parser local for
        // this reason.
        std::string const& text_;
        std::size_t pos_;
    };

    Type type_;
    bool boolean_;
    // Holds the spelling of a number or the decoded contents of a string, and stays empty for the
    // other kinds.
    std::string text_;
    std::vector<Value> elements_;
    // A list rather than a map, which keeps repeated names and makes each lookup linear.
    std::vector<std::pair<std::string, Value>> members_;
};

} // namespace MiniJson

#endif
