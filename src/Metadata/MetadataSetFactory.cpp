#include <Kavrel/Metadata/MetadataSetFactory.h>

#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/Structural/AES3AudioEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/ANCPacketsDescriptor.h>
#include <Kavrel/Metadata/Structural/AVCSubDescriptor.h>
#include <Kavrel/Metadata/Structural/ApplicationPlugInObject.h>
#include <Kavrel/Metadata/Structural/ApplicationReferencedObject.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DMSegment.h>
#include <Kavrel/Metadata/Structural/DMSourceClip.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/EventTrack.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/Filler.h>
#include <Kavrel/Metadata/Structural/GenericDataEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/JPEG2000PictureSubDescriptor.h>
#include <Kavrel/Metadata/Structural/MPEG2VideoDescriptor.h>
#include <Kavrel/Metadata/Structural/MPEGAudioDescriptor.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/NetworkLocator.h>
#include <Kavrel/Metadata/Structural/PackageMarkerObject.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/RGBAEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/SMPTE331MTimeDateItemDescriptor.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StaticTrack.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/TextLocator.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/UnknownChunkSet.h>
#include <Kavrel/Metadata/Structural/VBIDataDescriptor.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/WAVEAudioPhysicalDescriptor.h>

#include "Metadata/MetadataSetFactoryImpl.h"

namespace Kavrel
{
namespace Metadata
{

namespace
{

// The registered structural classes, one row each, in class name order:
// the class and the StructuralMetadataKeys function of its key.
#define KAVREL_STRUCTURAL_REGISTRATIONS(X)                                                                          \
    X(AES3AudioEssenceDescriptor, aes3AudioEssenceDescriptor)                                                        \
    X(ANCPacketsDescriptor, ancPacketsDescriptor)                                                                    \
    X(AVCSubDescriptor, avcSubDescriptor)                                                                            \
    X(ApplicationPlugInObject, applicationPlugInObject)                                                              \
    X(ApplicationReferencedObject, applicationReferencedObject)                                                      \
    X(CDCIEssenceDescriptor, cdciEssenceDescriptor)                                                                  \
    X(ContentStorage, contentStorage)                                                                                \
    X(DMSegment, dmSegment)                                                                                          \
    X(DMSourceClip, dmSourceClip)                                                                                    \
    X(EssenceContainerData, essenceContainerData)                                                                    \
    X(EventTrack, eventTrack)                                                                                        \
    X(FileDescriptor, fileDescriptor)                                                                                \
    X(Filler, fillerObject)                                                                                          \
    X(GenericDataEssenceDescriptor, genericDataEssenceDescriptor)                                                    \
    X(GenericPictureEssenceDescriptor, genericPictureEssenceDescriptor)                                              \
    X(GenericSoundEssenceDescriptor, genericSoundEssenceDescriptor)                                                  \
    X(Identification, identification)                                                                                \
    X(JPEG2000PictureSubDescriptor, jpeg2000PictureSubDescriptor)                                                    \
    X(MPEG2VideoDescriptor, mpeg2VideoDescriptor)                                                                    \
    X(MPEGAudioDescriptor, mpegAudioDescriptor)                                                                      \
    X(MaterialPackage, materialPackage)                                                                              \
    X(MultipleDescriptor, multipleDescriptor)                                                                        \
    X(NetworkLocator, networkLocator)                                                                                \
    X(PackageMarkerObject, packageMarkerObject)                                                                      \
    X(Preface, preface)                                                                                              \
    X(RGBAEssenceDescriptor, rgbaEssenceDescriptor)                                                                  \
    X(SMPTE331MTimeDateItemDescriptor, smpte331MTimeDateItemDescriptor)                                              \
    X(Sequence, sequence)                                                                                            \
    X(SourceClip, sourceClip)                                                                                        \
    X(SourcePackage, sourcePackage)                                                                                  \
    X(StaticTrack, staticTrack)                                                                                      \
    X(TextLocator, textLocator)                                                                                      \
    X(TimecodeComponent, timecodeComponent)                                                                          \
    X(TimelineTrack, timelineTrack)                                                                                  \
    X(UnknownChunkSet, unknownChunkSet)                                                                              \
    X(VBIDataDescriptor, vbiDataDescriptor)                                                                          \
    X(WAVEAudioEssenceDescriptor, waveAudioEssenceDescriptor)                                                        \
    X(WAVEAudioPhysicalDescriptor, waveAudioPhysicalDescriptor)                                                      \
    // end of the registrations

// One creator per class, factory<Class>: the key is the class's own, so it
// is not passed on.
#define KAVREL_STRUCTURAL_CREATOR(Class, key)                                                                       \
    MetadataSet* factory##Class(KLV::Key const&, MetaMetadata::MetaMetadataSet const* metaMetadataSet,              \
                                MetadataSetOwner* owner)                                                             \
    {                                                                                                                \
        return new Structural::Class(metaMetadataSet, owner);                                                        \
    }
KAVREL_STRUCTURAL_REGISTRATIONS(KAVREL_STRUCTURAL_CREATOR)
#undef KAVREL_STRUCTURAL_CREATOR

} // namespace

MetadataSetFactory::MetadataSetFactory() {}

MetadataSetFactory::~MetadataSetFactory() {}

MetadataSetFactory* MetadataSetFactory::instance()
{
    return Templates::Singleton<MetadataSetFactory_impl>::instance();
}

MetadataSetFactory_impl::MetadataSetFactory_impl()
{
    registerStructural();
}

void MetadataSetFactory_impl::registerStructural()
{
#define KAVREL_STRUCTURAL_REGISTER(Class, key)                                                                      \
    registerFactory(Structural::StructuralMetadataKeys::key(), &factory##Class);
    KAVREL_STRUCTURAL_REGISTRATIONS(KAVREL_STRUCTURAL_REGISTER)
#undef KAVREL_STRUCTURAL_REGISTER
}

MetadataSetFactory_impl::~MetadataSetFactory_impl() {}

MetadataSet* MetadataSetFactory_impl::create(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                                             MetadataSetOwner* owner)
{
    std::map<KLV::Key, Creator>::const_iterator it = creators_.find(key);
    if (it != creators_.end())
        return it->second(key, metaMetadataSet, owner);
    return new MetadataSet(key, metaMetadataSet, owner);
}

bool MetadataSetFactory_impl::registerFactory(KLV::Key const& key, Creator creator)
{
    creators_[key] = creator;
    return true;
}

} // namespace Metadata
} // namespace Kavrel
