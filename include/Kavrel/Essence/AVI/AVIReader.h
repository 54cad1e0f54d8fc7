#ifndef KAVREL_ESSENCE_AVI_AVIREADER_H
#define KAVREL_ESSENCE_AVI_AVIREADER_H

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Essence/AVI/AVIInfo.h>
#include <Kavrel/Essence/AVI/AviMainHeader.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Essence
{
namespace AVI
{

/// Walks an AVI file (RIFF form 'AVI ', followed by OpenDML 'AVIX' forms)
/// front to back in one pass: it keeps the main header, the stream headers
/// and formats, the OpenDML super indexes and the 'idx1' index, then hands
/// out the chunks of the 'movi' lists one at a time with their chunk
/// identifiers. It never seeks; indexes are kept, not followed.
///
/// The slice reader is borrowed and must outlive the AVI reader; chunk data
/// reach the caller as slices that share the reader's blocks. Every length
/// read from the file is held to the list that holds it and to the bytes
/// that really arrive: a chunk or list that does not fit its parent, a list
/// shorter than its type, a fixed-size header chunk shorter than its fields
/// and a kept chunk that the file cuts short are Exceptions::InvalidFormat.
/// A short read of a fixed-size field is Exceptions::NotEnoughData from the
/// slice reader. What was parsed before an error stays.
///
/// One thread at a time.
class KAVREL_API AVIReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads nothing; parsing starts wherever reader stands (normally at the
    /// 'RIFF' header).
    explicit AVIReader(DataIO::SliceReader& reader);
    /// Frees the stream records and kept indexes; the slice reader is left
    /// as it is.
    ~AVIReader();
    AVIReader(AVIReader const&) = delete;
    AVIReader& operator=(AVIReader const&) = delete;

    /// Parses the headers up to just inside the first 'movi' list and returns
    /// the main header (owned by the reader), or null when the file does not
    /// parse that far: a first chunk that is not a 'RIFF' 'AVI ' or 'AVIX'
    /// form (a leading 'JUNK' chunk is passed over, so the next call goes on
    /// after it). Once a list is open it returns the main header at once.
    /// Errors as in the class comment; an 'indx' that is not a super index,
    /// a second 'indx' in one stream and a second 'idx1' are
    /// Exceptions::Assertion.
    AviMainHeader const* initialize();

    /// Parses on to the next element directly inside a 'movi' list. True
    /// when one was consumed; streamId (the chunk code) is set and data has
    /// grown only when that element was a chunk of non-zero size. Chunks of
    /// a 'rec ' list are passed over. A chunk cut short by the end of the
    /// source delivers the bytes there are. False when the file, or the
    /// parse, ends. Errors as for initialize().
    bool read(unsigned int& streamId, DataIO::Chain& data);

    /// The stream with number stream (streams are numbered in the order in
    /// which their records closed). Exceptions::IndexOutOfBounds for a stream
    /// not (yet) closed; Exceptions::Assertion for a 'vids' stream whose format
    /// holds no BITMAPINFOHEADER; Exceptions::InvalidFormat for an 'auds'
    /// stream whose format holds no format tag.
    AVIInfo info(unsigned int stream) const;

    /// Whether the stream number stands in the last two characters of a
    /// chunk identifier ("dc00") instead of the first two ("00dc").
    void rotateStreamNumberMask(bool rotate);
    bool rotateStreamNumberMask() const;

    /// The total frame count of an OpenDML file (dwTotalFrames of its 'dmlh'
    /// chunk), which the main header's count covers only for the first form;
    /// 0 until a 'dmlh' chunk was read.
    Platform::UInt32 totalFrames() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace AVI
} // namespace Essence
} // namespace Kavrel

#endif
