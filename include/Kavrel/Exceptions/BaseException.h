#ifndef KAVREL_EXCEPTIONS_BASEEXCEPTION_H
#define KAVREL_EXCEPTIONS_BASEEXCEPTION_H

#include <Kavrel/Export.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Exceptions
{

/// Root of every error the library throws. It is deliberately not derived
/// from std::exception: catch Exceptions::BaseException (or a derived class)
/// to catch the library's errors. Messages and what() are wide text.
class KAVREL_API BaseException
{
public:
    BaseException(char const* message, char const* file, int line);
    BaseException(wchar_t const* message, char const* file, int line);
    BaseException(char const* file, int line);
    BaseException(BaseException const& other);
    BaseException& operator=(BaseException const& other);
    virtual ~BaseException();

    virtual wchar_t const* message() const;
    /// "Exception '<class>' (<file>:<line>): <message>", the class as
    /// written in C++ (Kavrel::Exceptions::InvalidFormat), and where the
    /// failure was found in a KLV packet, " (packet at offset <n>, key
    /// <16 bytes in dotted hexadecimal>)" after the message, the key left out
    /// when it is not known. Built on first use. Never throws.
    virtual wchar_t const* what() const;
    virtual int errorCode() const = 0;

    wchar_t const* filename() const;
    void filename(char const* file);
    int lineNumber() const;
    void lineNumber(int line);

    /// Names the KLV packet the failure was found in: the offset of its
    /// first key byte in the source read, and its key (16 bytes; null when
    /// not known). The reader nearest the failure names it first, and a
    /// later call changes nothing, so an enclosing reader cannot replace a
    /// packet with the one around it. what() shows it from then on.
    void packet(unsigned long long offset, unsigned char const* key);
    /// Whether a packet was named.
    bool hasPacket() const;
    /// The named packet's offset; 0 when none was named.
    unsigned long long packetOffset() const;
    /// The named packet's 16 key bytes; null when none was named or its key
    /// was not known.
    unsigned char const* packetKey() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// Hands the what() text of a fault that cannot be thrown (one found in a
/// destructor) to the framework log as a line of logger "kavrel" at the
/// error level (Platform::LOG_LEVEL_ERROR, 40), which the default log sink
/// writes to stderr. Never throws.
KAVREL_API void reportUnthrown(BaseException const& fault) noexcept;

} // namespace Exceptions
} // namespace Kavrel

/// Declares an exception class with its fixed error code; every class is
/// derived directly from BaseException and adds nothing but the code.
#define KAVREL_DECLARE_EXCEPTION(Name, Code)                                        \
    namespace Kavrel                                                               \
    {                                                                              \
    namespace Exceptions                                                           \
    {                                                                              \
    class KAVREL_API Name : public BaseException                                   \
    {                                                                              \
    public:                                                                        \
        enum { ERROR_CODE = Code };                                                \
        Name(char const* message, char const* file, int line)                      \
            : BaseException(message, file, line) {}                                \
        Name(wchar_t const* message, char const* file, int line)                   \
            : BaseException(message, file, line) {}                                \
        Name(char const* file, int line) : BaseException(file, line) {}            \
        ~Name() override;                                                          \
        int errorCode() const override;                                            \
    };                                                                             \
    }                                                                              \
    }

#endif
