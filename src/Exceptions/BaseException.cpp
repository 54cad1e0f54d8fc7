/*
 * Keeps an exception's message, source position and optional packet details as wide strings behind
 * a private Impl, and builds the readable text from them on demand. Constructors go through
 * makeImpl, which turns narrow input into wide strings. A handler that knows the packet adds it
 * later through packet(), and what() joins everything and caches the result. InvalidLength adds a
 * second Impl of its own with a copy of the offending bytes, so base and derived state are stored
 * and assigned separately.
 */
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Platform/Text.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#if defined(__GNUC__) || defined(__clang__)
#include <cxxabi.h>
#endif
#include <vector>

namespace Kavrel
{
namespace Exceptions
{

class BaseException::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    std::wstring message;
    std::wstring filename;
    int line = 0;
    // Cache for what(): empty means not built yet, and packet() empties it again to force a
    // rebuild.
    std::wstring whatText;
    bool hasPacket = false;
    bool hasKey = false;
    unsigned long long packetOffset = 0;
    // Holds a key only while hasKey is true; otherwise packetKey() answers null instead of
    // exposing these bytes.
    unsigned char packetKey[16] = {};
};

namespace
{

/// The class of e as written in C++, where the compiler's run time can tell
/// it; its type information's name otherwise.
std::wstring className(BaseException const& e)
{
    char const* raw = typeid(e).name();
#if defined(__GNUC__) || defined(__clang__)
    int status = 0;
    // The demangler returns a buffer from malloc, so it is copied into a wstring and then released
    // with std::free, not delete. On failure the raw type name below is used, and freeing a null
    // pointer does nothing.
    char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    if (status == 0 && readable != nullptr)
    {
        std::wstring const name = Platform::stringToWstring(readable);
        std::free(readable);
        return name;
    }
    std::free(readable);
#endif
    return Platform::stringToWstring(raw);
}

// Gives " (packet at offset 4096)" without a key. With one, the 16 bytes follow as two hex digits
// each, high half first and parted by dots, so bytes 0x06 and 0x0E begin ", key 06.0e".
std::wstring packetText(BaseException::Impl const& impl)
{
    static wchar_t const digits[] = L"0123456789abcdef";
    std::wstring text(L" (packet at offset ");
    text += std::to_wstring(impl.packetOffset);
    if (impl.hasKey)
    {
        text += L", key ";
        for (int i = 0; i < 16; ++i)
        {
            if (i != 0)
                text += L'.';
            text += digits[impl.packetKey[i] >> 4];
            text += digits[impl.packetKey[i] & 0xF];
        }
    }
    text += L")";
    return text;
}

// A null file leaves the filename empty. The message arrives by value and is swapped in, which
// spares a second copy.
BaseException::Impl* makeImpl(std::wstring message, char const* file, int line)
{
    BaseException::Impl* impl = new BaseException::Impl;
    impl->message.swap(message);
    impl->filename = file ? Platform::stringToWstring(file) : std::wstring();
    impl->line = line;
    return impl;
}
} // namespace

BaseException::BaseException(char const* message, char const* file, int line)
    : impl_(makeImpl(message ? Platform::stringToWstring(message) : std::wstring(), file, line))
{
}

BaseException::BaseException(wchar_t const* message, char const* file, int line)
    : impl_(makeImpl(message ? std::wstring(message) : std::wstring(), file, line))
{
}

BaseException::BaseException(char const* file, int line) : impl_(makeImpl(std::wstring(), file, line)) {}

BaseException::BaseException(BaseException const& other) = default;

BaseException& BaseException::operator=(BaseException const& other)
{
    if (this != &other)
        *impl_ = *other.impl_;
    return *this;
}

BaseException::~BaseException() = default;

wchar_t const* BaseException::message() const
{
    return impl_->message.c_str();
}

// Built on the first call rather than in the constructor, because typeid names the derived class
// only once the object is fully constructed. A failure while building leaves the cache empty, so
// the caller gets an empty string and the next call tries again. The pointer refers to the cache
// and is not to be kept across a call to packet() or an assignment.
wchar_t const* BaseException::what() const
{
    if (impl_->whatText.empty())
    {
        try
        {
            std::wstring text(L"Exception '");
            text += className(*this);
            text += L"' (";
            text += impl_->filename;
            text += L":";
            text += std::to_wstring(impl_->line);
            text += L"): ";
            text += impl_->message;
            if (impl_->hasPacket)
                text += packetText(*impl_);
            impl_->whatText.swap(text);
        }
        catch (...)
        {
            // what() never throws: whatever is stored is returned.
        }
    }
    return impl_->whatText.c_str();
}

wchar_t const* BaseException::filename() const
{
    return impl_->filename.c_str();
}

void BaseException::filename(char const* file)
{
    impl_->filename = file ? Platform::stringToWstring(file) : std::wstring();
}

int BaseException::lineNumber() const
{
    return impl_->line;
}

void BaseException::lineNumber(int line)
{
    impl_->line = line;
}

// The first caller wins: once a packet is noted, later calls change nothing, so handlers further
// out can call this without replacing the position noted first. A key that is not null must point
// to 16 readable bytes, which are copied.
void BaseException::packet(unsigned long long offset, unsigned char const* key)
{
    Impl& d = *impl_;
    if (d.hasPacket)
        return;
    d.hasPacket = true;
    d.packetOffset = offset;
    d.hasKey = key != nullptr;
    if (key != nullptr)
        std::memcpy(d.packetKey, key, 16);
    // A text built before the packet was known would not show it.
    d.whatText.clear();
}

bool BaseException::hasPacket() const
{
    return impl_->hasPacket;
}

unsigned long long BaseException::packetOffset() const
{
    return impl_->packetOffset;
}

unsigned char const* BaseException::packetKey() const
{
    return impl_->hasKey ? impl_->packetKey : nullptr;
}

// ------------------------------------------------------------ InvalidLength

class InvalidLength::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    std::vector<unsigned char> bytes;
};

namespace
{
// Copies the bytes, so the exception does not depend on the caller's buffer after construction.
// Null data or a zero length gives an empty vector.
InvalidLength::Impl* makeBytes(unsigned char const* data, unsigned long long length)
{
    InvalidLength::Impl* impl = new InvalidLength::Impl;
    if (data != nullptr && length != 0)
        impl->bytes.assign(data, data + length);
    return impl;
}
} // namespace

InvalidLength::InvalidLength(unsigned char const* data, unsigned long long length, char const* message,
                             char const* file, int line)
    : BaseException(message, file, line), impl_(makeBytes(data, length))
{
}

InvalidLength::InvalidLength(unsigned char const* data, unsigned long long length, wchar_t const* message,
                             char const* file, int line)
    : BaseException(message, file, line), impl_(makeBytes(data, length))
{
}

InvalidLength::InvalidLength(char const* message, char const* file, int line)
    : BaseException(message, file, line), impl_(makeBytes(nullptr, 0))
{
}

InvalidLength::InvalidLength(wchar_t const* message, char const* file, int line)
    : BaseException(message, file, line), impl_(makeBytes(nullptr, 0))
{
}

InvalidLength::InvalidLength(char const* file, int line) : BaseException(file, line), impl_(makeBytes(nullptr, 0)) {}

InvalidLength::InvalidLength(InvalidLength const& other) = default;

InvalidLength& InvalidLength::operator=(InvalidLength const& other)
{
    if (this != &other)
    {
        // The base part has its own Impl and must be assigned explicitly; without this call
        // message, position and packet would stay those of the old exception.
        BaseException::operator=(other);
        impl_->bytes = other.impl_->bytes;
    }
    return *this;
}

InvalidLength::~InvalidLength() = default;

int InvalidLength::errorCode() const
{
    return ERROR_CODE;
}

// Returns null rather than a pointer to nothing when no bytes were stored. Otherwise the pointer
// refers to this exception's own vector and ends with it or with an assignment.
unsigned char const* InvalidLength::readData() const
{
    return impl_->bytes.empty() ? nullptr : impl_->bytes.data();
}

unsigned long long InvalidLength::readDataLength() const
{
    return impl_->bytes.size();
}

} // namespace Exceptions
} // namespace Kavrel
