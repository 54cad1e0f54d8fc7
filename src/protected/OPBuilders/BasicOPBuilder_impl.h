#ifndef KAVREL_PROTECTED_OPBUILDERS_BASICOPBUILDER_IMPL_H
#define KAVREL_PROTECTED_OPBUILDERS_BASICOPBUILDER_IMPL_H

#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "OPBuilders/ProxyBase.h"

#include <set>

namespace Kavrel
{
namespace Metadata
{
class PartitionMetadata;
namespace Structural
{
class ContentStorage;
class FileDescriptor;
class Identification;
class Preface;
} // namespace Structural
} // namespace Metadata
namespace Types
{
class ProductVersion;
class UUID;
} // namespace Types

namespace OPBuilders
{

/// The common part of the header-metadata builders: the partition metadata
/// with its Preface, the builder's Identification and the ContentStorage,
/// the builder's date, the generic operational-pattern state that the
/// proxies raise, and the collection of the file descriptors' essence
/// container labels. Writes nothing to a file.
///
/// Holds one reference to the partition metadata (which owns every set, so
/// the sets outlive the builder for other holders); owns the pattern state.
/// The members are open to the concrete builders and their handles.
class BasicOPBuilder_impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    virtual ~BasicOPBuilder_impl();
    BasicOPBuilder_impl(BasicOPBuilder_impl const&) = delete;
    BasicOPBuilder_impl& operator=(BasicOPBuilder_impl const&) = delete;

    /// The label the concrete builder writes into the Preface.
    virtual Types::UniversalLabel* operationalPattern() = 0;

    /// The builders' constructor check, before anything is made:
    /// Exceptions::Assertion "companyName != 0", "productName != 0",
    /// "versionString != 0" in this order, reported at file and line (the
    /// calling builder's).
    static void checkTexts(wchar_t const* companyName, wchar_t const* productName, wchar_t const* versionString,
                           char const* file, int line);

    /// A new empty partition metadata over dictionary, with an empty primer.
    static Templates::SharedPtr<Metadata::PartitionMetadata>
    createPartitionMetadata(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary);

    /// Makes the builder's Identification (ToolkitVersion the library's
    /// version, unless productVersion is all zero; neither version without
    /// productVersion; Platform from Platform::platformName()), lists it
    /// last in the Preface and names it the Preface's generation.
    void createIdentification(wchar_t const* companyName, wchar_t const* productName,
                              Types::ProductVersion const* productVersion, wchar_t const* versionString,
                              Types::UUID const& productUID);

    /// The EssenceContainer labels of the file descriptors of every source
    /// package (nested multiple descriptors included), ascending; empty for
    /// external essence. Exceptions::Assertion "contentStorage_ != 0";
    /// Exceptions::InvalidFormat "ul != 0: FileDescriptor doesn't have a
    /// EssenceContainer UL".
    std::set<Types::UniversalLabel> getEssenceContainers() const;
    /// Adds the descriptor's label and those of its sub-descriptors, at any
    /// depth; a sub-descriptor reference that does not resolve is passed over.
    static void appendFileDescriptorUL(Metadata::Structural::FileDescriptor const* descriptor,
                                       std::set<Types::UniversalLabel>& labels);

    /// Rewrites the Preface's EssenceContainers with getEssenceContainers(),
    /// ascending. The labels are collected first: when that fails the
    /// batch is left as it was.
    void writeEssenceContainers();

    /// The pointers the proxies borrow.
    ProxyBase proxyBase();

    Templates::SharedPtr<Metadata::PartitionMetadata> metadata_;
    Metadata::Structural::Preface* preface_;
    Metadata::Structural::ContentStorage* contentStorage_;
    Types::Timestamp timestamp_;
    Metadata::Structural::Identification* identification_;
    OperationalPatternState opState_;
    bool externalEssence_;
    /// A copy: the caller's record need not outlive the builder.
    WrappingContext context_;

protected:
    /// Creates the partition metadata, the Preface (LastModifiedDate,
    /// ObjectModelVersion 1, Version from context, an empty DMSchemes), the
    /// Identification and the ContentStorage. The concrete builder then
    /// writes its label into the Preface. The three texts must not be null
    /// (the concrete builders check them).
    BasicOPBuilder_impl(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary, wchar_t const* companyName,
                        wchar_t const* productName, wchar_t const* versionString, Types::UUID const& productUID,
                        Types::ProductVersion const* productVersion, Types::Timestamp const* timestamp,
                        bool externalEssence, bool nonStreamFile, WrappingContext const& context);
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
