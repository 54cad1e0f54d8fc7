/*
 * Creates the source package and its multiple descriptor inside the metadata that ContainerData
 * holds, and links them together. The order matters: createFilePackage stores the new package in
 * data.sourcePackage_, and createMultipleDescriptor then attaches its descriptor through that
 * pointer. materialType turns element counts into the type value that createFilePackage takes for
 * generating an identifier.
 */
#include "GenericContainer/FilePackage.h"

#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Types/Factories/TimeStamp.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UTF16String.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace GenericContainer
{

namespace St = Metadata::Structural;
typedef Types::Factories::UID UID;

UID::MaterialType materialType(std::size_t compound, std::size_t picture, std::size_t sound, std::size_t data)
{
    // Counts the kinds present, not the elements: two pictures alone give kinds 1 and type 0x06,
    // while one picture plus one sound give kinds 2 and type 0x0D. With all four counts zero, 0x0F
    // stays.
    int const kinds = (picture != 0) + (sound != 0) + (data != 0);
    unsigned int type = 0x0F;
    if (compound != 0 || kinds > 1)
        type = 0x0D;
    else if (picture != 0)
        type = picture == 1 ? 0x05 : 0x06;
    else if (sound != 0)
        type = sound == 1 ? 0x08 : 0x09;
    else if (data != 0)
        type = data == 1 ? 0x0B : 0x0C;
    return static_cast<UID::MaterialType>(type);
}

St::SourcePackage* createFilePackage(ContainerData& data, UID::MaterialType type, Types::UMID32 const* uid)
{
    KAVREL_ASSERT(data.metadata_.get() != nullptr, "metadata_.get () != 0");
    Metadata::PartitionMetadata& metadata = *data.metadata_;
    St::Preface* const preface = St::findPreface(metadata);
    St::ContentStorage* const contentStorage = preface->contentStorage();
    KAVREL_ASSERT(contentStorage != nullptr, "contentStorage != 0");

    St::SourcePackage* const package =
        St::createMetadataSet<St::SourcePackage>(metadata, St::StructuralMetadataKeys::sourcePackage());
    data.sourcePackage_ = package;

    // A caller's UMID wins and type is then ignored; type only matters when null asks for a
    // generated one.
    if (uid != nullptr)
        package->packageUID(uid);
    else
    {
        Types::UMID32 const umid =
            UID::generateBasicUMID(type, UID::MNMI_SMPTE, UID::INMI_RANDOM, UID::TIME_SNAP_VERSION_1, 0);
        package->packageUID(&umid);
    }
    Types::UTF16String const name(L"Source Package");
    package->packageName(&name);
    Types::Timestamp const created = Types::Factories::TimeStamp::getCurrentDate();
    package->packageCreationDate(&created);
    // A second call to getCurrentDate, so the modified date may differ slightly from the creation
    // date.
    Types::Timestamp const modified = Types::Factories::TimeStamp::getCurrentDate();
    package->packageModifiedDate(&modified);
    // The package joins the content storage only once its identifier, name and dates are set.
    contentStorage->appendPackage(package);
    return package;
}

St::MultipleDescriptor* createMultipleDescriptor(ContainerData& data)
{
    St::MultipleDescriptor* const descriptor =
        St::createMetadataSet<St::MultipleDescriptor>(*data.metadata_, St::StructuralMetadataKeys::multipleDescriptor());
    // Needs sourcePackage_ already set by createFilePackage.
    data.sourcePackage_->descriptor(descriptor);
    Types::Rational const rate(data.rate_);
    descriptor->sampleRate(&rate);
    descriptor->essenceContainer(&data.essenceContainerLabel_);
    return descriptor;
}

} // namespace GenericContainer
} // namespace Kavrel
