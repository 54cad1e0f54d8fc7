/*
 * Pairs set keys with the C++ classes that implement them, so that a test can loop over descriptor
 * classes or go from a key read in a file to the matching class. A template helper turns each
 * class into a plain record holding a type-erased constructor and the class's runtime type. The
 * records sit in one constant table that is built on first use and shared by every caller. Lookup
 * by key scans that table and hands back a pointer into it, so both ways of access see the same
 * objects.
 */
#ifndef KAVREL_TESTS_SUPPORT_DESCRIPTORCLASSES_H
#define KAVREL_TESTS_SUPPORT_DESCRIPTORCLASSES_H

// The concrete descriptor and sub-descriptor classes as one table, for the
// tests that go through all of them: each class's set class in the
// standard dictionary, its name, its public constructor and its type.

#include <Kavrel/Metadata/Structural/AES3AudioEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/ANCPacketsDescriptor.h>
#include <Kavrel/Metadata/Structural/AVCSubDescriptor.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/JPEG2000PictureSubDescriptor.h>
#include <Kavrel/Metadata/Structural/MPEG2VideoDescriptor.h>
#include <Kavrel/Metadata/Structural/MPEGAudioDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/RGBAEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/SMPTE331MTimeDateItemDescriptor.h>
#include <Kavrel/Metadata/Structural/VBIDataDescriptor.h>
#include <Kavrel/Metadata/Structural/WAVEAudioPhysicalDescriptor.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <functional>
#include <typeinfo>
#include <vector>

namespace DescriptorClasses
{

namespace K = Kavrel;
namespace St = Kavrel::Metadata::Structural;
typedef Kavrel::KLV::Key C;

/// One concrete descriptor class: its set class in the standard dictionary, its
/// name, its public constructor and its type.
struct ConcreteClass
{
    // Lookup compares this key alone, so it has to differ from entry to entry: of two entries with
    // equal keys, only the first would be found.
    Kavrel::KLV::Key setClass;
    // Only the pointer is kept, so the text must outlive the table; the string literals used below
    // do.
    char const* name;
    // Hides the concrete type behind one signature, which lets a loop build any of the classes
    // without naming it. The result is a raw pointer to the base class.
    std::function<K::Metadata::MetadataSet*(K::MetaMetadata::MetaMetadataSet const*, K::Metadata::MetadataSetOwner*)>
        construct;
    // A reference is enough because type_info objects live until the program ends. It also makes
    // the struct non-assignable, though it can still be copied into the vector.
    std::type_info const& type;
};

// T appears in no parameter, so it must be written out at the call. It must be a non-abstract
// class derived from MetadataSet with a public constructor taking these two pointers, or the
// lambda does not compile. Nothing ties the key or the name to T: a mismatched pair compiles, so
// check all three when adding an entry.
template <class T>
ConcreteClass concrete(Kavrel::KLV::Key setClass, char const* name)
{
    // The values are matched to the members by position, so this order must follow the declaration
    // order in ConcreteClass.
    return ConcreteClass{setClass, name,
                         [](K::MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                            K::Metadata::MetadataSetOwner* owner) -> K::Metadata::MetadataSet* {
                             return new T(metaMetadataSet, owner);
                         },
                         typeid(T)};
}

/// Every concrete descriptor and sub-descriptor class.
inline std::vector<ConcreteClass> const& concreteClasses()
{
    // Built once, at the first call, so the key functions are not run during static
    // initialization. The vector is const and never grows, which keeps pointers to its elements
    // valid.
    static std::vector<ConcreteClass> const classes = {
        concrete<St::FileDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::fileDescriptor(), "FileDescriptor"),
        concrete<St::GenericPictureEssenceDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::genericPictureEssenceDescriptor(),
                                                      "GenericPictureEssenceDescriptor"),
        concrete<St::CDCIEssenceDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::cdciEssenceDescriptor(), "CDCIEssenceDescriptor"),
        concrete<St::RGBAEssenceDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::rgbaEssenceDescriptor(), "RGBAEssenceDescriptor"),
        concrete<St::MPEG2VideoDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::mpeg2VideoDescriptor(), "MPEG2VideoDescriptor"),
        concrete<St::GenericSoundEssenceDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::genericSoundEssenceDescriptor(), "GenericSoundEssenceDescriptor"),
        concrete<St::WAVEAudioEssenceDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::waveAudioEssenceDescriptor(), "WAVEAudioEssenceDescriptor"),
        concrete<St::AES3AudioEssenceDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::aes3AudioEssenceDescriptor(), "AES3AudioEssenceDescriptor"),
        concrete<St::MPEGAudioDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::mpegAudioDescriptor(), "MPEGAudioDescriptor"),
        concrete<St::GenericDataEssenceDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::genericDataEssenceDescriptor(), "GenericDataEssenceDescriptor"),
        concrete<St::ANCPacketsDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::ancPacketsDescriptor(), "ANCPacketsDescriptor"),
        concrete<St::VBIDataDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::vbiDataDescriptor(), "VBIDataDescriptor"),
        concrete<St::MultipleDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::multipleDescriptor(), "MultipleDescriptor"),
        concrete<St::SMPTE331MTimeDateItemDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::smpte331MTimeDateItemDescriptor(),
                                                      "SMPTE331MTimeDateItemDescriptor"),
        concrete<St::WAVEAudioPhysicalDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::waveAudioPhysicalDescriptor(), "WAVEAudioPhysicalDescriptor"),
        concrete<St::AVCSubDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::avcSubDescriptor(), "AVCSubDescriptor"),
        concrete<St::JPEG2000PictureSubDescriptor>(Kavrel::Metadata::Structural::StructuralMetadataKeys::jpeg2000PictureSubDescriptor(), "JPEG2000PictureSubDescriptor"),
    };
    return classes;
}

/// The class whose key is key; null for none of them.
inline ConcreteClass const* classOfKey(K::KLV::Key const& key)
{
    // Bound by reference so that the address returned is that of the table's element and not of a
    // loop copy.
    for (ConcreteClass const& c : concreteClasses())
        if (c.setClass == key)
            return &c;
    // An unlisted key is an ordinary outcome here and does not throw, so callers test the pointer
    // before using it.
    return nullptr;
}

} // namespace DescriptorClasses

#endif
