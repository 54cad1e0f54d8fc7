// The common part of the builders: Preface, Identification and
// ContentStorage as construction leaves them, the toolkit version and the
// platform name, the pattern label's starting bytes, and the collection of
// essence-container labels from the file descriptors.

#include "OPBuilders/BasicOPBuilder_impl.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <Kavrel/Platform/Environment.h>
#include <Kavrel/Types/VersionType.h>
#include <Kavrel/Version.h>

#include "OPFixtures.h"

#include <cstdlib>

using namespace OPFixtures;

namespace
{

St::Preface* prefaceOf(OP::GenericOPBuilder const& b)
{
    return St::findPreface(*b.metadata());
}

// The count is checked with EXPECT because gtest's ASSERT macros return without a value and so
// need a void function. A wrong count is therefore recorded as a failure, and index 0 is still
// read after it.
St::Identification* identificationOf(OP::GenericOPBuilder const& b)
{
    St::Preface* preface = prefaceOf(b);
    EXPECT_EQ(1u, preface->identificationsCount());
    return preface->identification(0);
}

} // namespace

TEST(BasicOPBuilder, ConstructionMakesPrefaceIdentificationAndContentStorage)
{
    // The 1 and 3 set here must come back as the Preface's version below, which shows that the
    // builder takes that version from the context it is given.
    OP::WrappingContext context;
    context.majorVersion = 1;
    context.minorVersion = 3;
    Ty::Timestamp const when = date();
    // The null third argument is the product version. It is why the Identification must end up
    // with neither a product version nor a toolkit version at the end of this block.
    std::unique_ptr<OP::GenericOPBuilder> b = builder(false, false, nullptr, &when, context);
    St::Preface* preface = prefaceOf(*b);
    ASSERT_NE(nullptr, preface->lastModifiedDate());
    EXPECT_TRUE(*preface->lastModifiedDate() == when);
    ASSERT_NE(nullptr, preface->objectModelVersion());
    EXPECT_EQ(1u, preface->objectModelVersion()->value());
    ASSERT_NE(nullptr, preface->version());
    EXPECT_EQ(1, preface->version()->major());
    EXPECT_EQ(3, preface->version()->minor());
    EXPECT_EQ(0u, preface->dmSchemesCount());
    ASSERT_NE(nullptr, preface->contentStorage());
    EXPECT_EQ(0u, preface->contentStorage()->packagesCount());

    St::Identification* identification = identificationOf(*b);
    ASSERT_NE(nullptr, identification);
    ASSERT_NE(nullptr, identification->thisGenerationUID());
    ASSERT_NE(nullptr, preface->generation());
    // Pointers are compared here, not values: Preface and ContentStorage must refer to the very
    // Identification the builder made, not to an equal one.
    EXPECT_EQ(identification, preface->generation());
    EXPECT_EQ(identification, preface->contentStorage()->generation());
    EXPECT_STREQ(L"Kavrel Tests", identification->companyName()->value());
    EXPECT_STREQ(L"OP Builder Test", identification->productName()->value());
    EXPECT_STREQ(L"1.0", identification->versionString()->value());
    EXPECT_TRUE(*identification->productUID() == productUID());
    EXPECT_TRUE(*identification->modifiedDate() == when);
    EXPECT_EQ(nullptr, identification->productVersion());
    EXPECT_EQ(nullptr, identification->toolkitVersion());

    // The initial label is in the Preface from the start.
    ASSERT_NE(nullptr, preface->operationalPattern());
    // No update() has run yet, so these 16 bytes can only come from construction.
    EXPECT_EQ((std::vector<unsigned char>{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01,
                                          0x01, 0x01, 0x01, 0x00}),
              bytesOf(*preface->operationalPattern()));
}

// The next test repeats 4, 5, 18 and build 0 in its toolkit column, so a new library version has
// to be entered in both tests.
TEST(BasicOPBuilder, TheLibraryVersionIsFourFiveEighteenReleaseThree)
{
    EXPECT_EQ(4, Kavrel::Version::major());
    EXPECT_EQ(5, Kavrel::Version::minor());
    EXPECT_EQ(18, Kavrel::Version::patch());
    EXPECT_EQ(0, Kavrel::Version::build());
    EXPECT_EQ(3, Kavrel::Version::releaseVersion());
}

TEST(BasicOPBuilder, ToolkitVersionFollowsTheProductVersion)
{
    struct Case
    {
        Ty::ProductVersion product;
        Ty::ProductVersion toolkit;
    } const cases[] = {
        {Ty::ProductVersion(1, 0, 0, 0, Ty::ProductVersion::UNKNOWN_VERSION),
         Ty::ProductVersion(4, 5, 18, 0, Ty::ProductVersion::PATCHED_VERSION)},
        {Ty::ProductVersion(0, 0, 0, 0, Ty::ProductVersion::UNKNOWN_VERSION),
         Ty::ProductVersion(0, 0, 0, 0, Ty::ProductVersion::UNKNOWN_VERSION)},
        // A release kind alone is not an all-zero version.
        {Ty::ProductVersion(0, 0, 0, 0, Ty::ProductVersion::RELEASED_VERSION),
         Ty::ProductVersion(4, 5, 18, 0, Ty::ProductVersion::PATCHED_VERSION)},
    };
    for (Case const& c : cases)
    {
        std::unique_ptr<OP::GenericOPBuilder> b = builder(false, false, &c.product);
        St::Identification* identification = identificationOf(*b);
        ASSERT_NE(nullptr, identification->productVersion());
        EXPECT_TRUE(*identification->productVersion() == c.product);
        ASSERT_NE(nullptr, identification->toolkitVersion());
        EXPECT_TRUE(*identification->toolkitVersion() == c.toolkit);
    }
}

// The environment belongs to the whole process, so the variable is put back at the end for the
// tests that follow. The checks in between are EXPECT, since a failing ASSERT would return before
// that step.
TEST(BasicOPBuilder, PlatformNameComesFromTheEnvironmentWhenSet)
{
    std::wstring saved;
    // hadValue keeps "not set" apart from "set to an empty text", which saved alone could not
    // tell.
    bool const hadValue = Kavrel::Platform::getenv(L"KAVREL_PLATFORM_NAME", saved);
    Kavrel::Platform::setenv(L"KAVREL_PLATFORM_NAME", L"Kavrel Test Platform");
    {
        // The name is read into the Identification of a newly made builder, so the variable must
        // be set before this line. Each block makes a builder of its own.
        std::unique_ptr<OP::GenericOPBuilder> b = builder();
        EXPECT_STREQ(L"Kavrel Test Platform", identificationOf(*b)->platform()->value());
    }
    ::unsetenv("KAVREL_PLATFORM_NAME");
    {
        std::unique_ptr<OP::GenericOPBuilder> b = builder();
        // Wrapping the value in std::wstring makes this a comparison of texts rather than of
        // pointers.
        EXPECT_EQ(Kavrel::Platform::realPlatformName(), std::wstring(identificationOf(*b)->platform()->value()));
    }
    if (hadValue)
        Kavrel::Platform::setenv(L"KAVREL_PLATFORM_NAME", saved.c_str());
}

TEST(BasicOPBuilder, ANullTimestampIsTakenOnce)
{
    std::unique_ptr<OP::GenericOPBuilder> b(new OP::GenericOPBuilder(Kavrel::MetaMetadata::standardDictionary(), L"c", L"p",
                                                                     L"v", productUID(), nullptr, nullptr, false,
                                                                     false, OP::WrappingContext()));
    // The material package is made after construction, so equal dates below mean that it reuses
    // the time the builder took and does not read the clock again.
    OP::MaterialPackageProxy* proxy = b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1);
    St::Preface* preface = prefaceOf(*b);
    Ty::Timestamp const& date = *preface->lastModifiedDate();
    EXPECT_TRUE(date == *identificationOf(*b)->modifiedDate());
    EXPECT_TRUE(date == *proxy->materialPackage().packageCreationDate());
    EXPECT_TRUE(date == *proxy->materialPackage().packageModifiedDate());
}

// Each call leaves the later texts null as well, so the message also shows which check comes
// first. With all three null, for instance, the company name must be the one reported.
TEST(BasicOPBuilder, NullTextsAreRefusedInOrder)
{
    auto make = [](wchar_t const* c, wchar_t const* p, wchar_t const* v) {
        OP::GenericOPBuilder b(Kavrel::MetaMetadata::standardDictionary(), c, p, v, productUID(), nullptr, nullptr, false, false,
                               OP::WrappingContext());
    };
    EXPECT_EQ("companyName != 0", messageOf<Ex::Assertion>([&] { make(nullptr, nullptr, nullptr); }));
    EXPECT_EQ("productName != 0", messageOf<Ex::Assertion>([&] { make(L"c", nullptr, nullptr); }));
    EXPECT_EQ("versionString != 0", messageOf<Ex::Assertion>([&] { make(L"c", L"p", nullptr); }));
}

// The sound label is given twice with the picture label between them, so dropping only adjacent
// repeats would leave three labels instead of two.
TEST(BasicOPBuilder, EssenceContainerLabelsAscendWithoutDuplicates)
{
    std::unique_ptr<OP::GenericOPBuilder> b = builder();
    Kavrel::Metadata::PartitionMetadata& md = *b->metadata();
    filePackage(md, {sound(1, 10)}, &soundContainer());
    filePackage(md, {picture(1, 10)}, &pictureContainer());
    filePackage(md, {sound(1, 10)}, &soundContainer());
    b->update();
    St::Preface* preface = prefaceOf(*b);
    ASSERT_EQ(2u, preface->essenceContainersCount());
    // Ascending bytes: ...01.01.0d.01.03.01.02.06 before ...01.07.0d.01.03.01.02.0c.
    EXPECT_TRUE(*preface->essenceContainer(0) == soundContainer());
    EXPECT_TRUE(*preface->essenceContainer(1) == pictureContainer());
    // A second update() must rebuild the list, not append to it; appending would make the count 4.
    b->update();
    EXPECT_EQ(2u, preface->essenceContainersCount());
}

namespace
{

// A multiple descriptor over a picture and a sound sub-descriptor.
St::SourcePackage* multiplePackage(Kavrel::Metadata::PartitionMetadata& md)
{
    // The null label leaves the descriptor to be set below, once the multiple descriptor has both
    // its parts.
    St::SourcePackage* package = filePackage(md, {picture(2, 10), sound(3, 10)}, nullptr);
    St::MultipleDescriptor* multiple =
        St::createMetadataSet<St::MultipleDescriptor>(md, St::StructuralMetadataKeys::multipleDescriptor());
    multiple->essenceContainer(&multipleWrappings());
    St::FileDescriptor* pictureDescriptor =
        St::createMetadataSet<St::FileDescriptor>(md, St::StructuralMetadataKeys::fileDescriptor());
    pictureDescriptor->essenceContainer(&pictureContainer());
    St::FileDescriptor* soundDescriptor =
        St::createMetadataSet<St::FileDescriptor>(md, St::StructuralMetadataKeys::fileDescriptor());
    soundDescriptor->essenceContainer(&soundContainer());
    multiple->addSubDescriptor(0, pictureDescriptor);
    multiple->addSubDescriptor(1, soundDescriptor);
    package->descriptor(multiple);
    return package;
}

} // namespace

// The three labels are the multiple descriptor's own and one from each sub-descriptor, sorted
// together by their bytes and not kept in tree order.
TEST(BasicOPBuilder, AMultipleDescriptorGivesItsOwnAndItsSubDescriptorsLabels)
{
    std::unique_ptr<OP::GenericOPBuilder> b = builder();
    multiplePackage(*b->metadata());
    b->update();
    St::Preface* preface = prefaceOf(*b);
    ASSERT_EQ(3u, preface->essenceContainersCount());
    EXPECT_TRUE(*preface->essenceContainer(0) == soundContainer());
    EXPECT_TRUE(*preface->essenceContainer(1) == multipleWrappings());
    EXPECT_TRUE(*preface->essenceContainer(2) == pictureContainer());

    // The setting shows in the Preface after the next update(). It removes only the multiple
    // descriptor's own label; those of the sub-descriptors stay.
    b->suppressMultipleWrappingsUL(true);
    b->update();
    ASSERT_EQ(2u, preface->essenceContainersCount());
    EXPECT_TRUE(*preface->essenceContainer(0) == soundContainer());
    EXPECT_TRUE(*preface->essenceContainer(1) == pictureContainer());
}

TEST(BasicOPBuilder, AMultipleDescriptorThatContainsItselfEnds)
{
    std::unique_ptr<OP::GenericOPBuilder> b = builder();
    St::SourcePackage* package = multiplePackage(*b->metadata());
    St::MultipleDescriptor* multiple = dynamic_cast<St::MultipleDescriptor*>(package->descriptor());
    ASSERT_NE(nullptr, multiple);
    // Index 2 follows the two sub-descriptors that multiplePackage added, and it closes a cycle.
    // The walk over sub-descriptors must stop when it meets the same descriptor again, or update()
    // would not return. The count stays 3 because the repeated label adds nothing.
    multiple->addSubDescriptor(2, multiple);
    b->update();
    EXPECT_EQ(3u, prefaceOf(*b)->essenceContainersCount());
}

TEST(BasicOPBuilder, ExternalEssenceAndOtherDescriptorsCollectNothing)
{
    // With the first flag true, a package whose descriptor has a label adds nothing to the
    // Preface. The same package gives one label in the next test, where the flag is left at its
    // default.
    std::unique_ptr<OP::GenericOPBuilder> b = builder(true);
    Kavrel::Metadata::PartitionMetadata& md = *b->metadata();
    filePackage(md, {picture(1, 10)});
    b->update();
    EXPECT_EQ(0u, prefaceOf(*b)->essenceContainersCount());

    std::unique_ptr<OP::GenericOPBuilder> other = builder();
    // With a null label the package gives nothing to collect, and update() accepts that. A
    // FileDescriptor that lacks its label is a different case, which the next test expects to be
    // refused.
    filePackage(*other->metadata(), {picture(1, 10)}, nullptr);
    other->update();
    EXPECT_EQ(0u, prefaceOf(*other)->essenceContainersCount());
}

TEST(BasicOPBuilder, ADescriptorWithoutLabelIsRefusedAndLeavesTheContainers)
{
    std::unique_ptr<OP::GenericOPBuilder> b = builder();
    Kavrel::Metadata::PartitionMetadata& md = *b->metadata();
    filePackage(md, {picture(1, 10)});
    // This first update() puts one label in the Preface. Without it, the final check could not
    // tell a list left alone from one that was emptied.
    b->update();
    ASSERT_EQ(1u, prefaceOf(*b)->essenceContainersCount());
    St::SourcePackage* package = filePackage(md, {picture(1, 10)}, nullptr);
    package->descriptor(St::createMetadataSet<St::FileDescriptor>(md, St::StructuralMetadataKeys::fileDescriptor()));
    EXPECT_EQ("ul != 0: FileDescriptor doesn't have a EssenceContainer UL",
              messageOf<Ex::InvalidFormat>([&] { b->update(); }));
    // The labels must be gathered and checked before the Preface is changed, so a refused update()
    // leaves the earlier list in place.
    EXPECT_EQ(1u, prefaceOf(*b)->essenceContainersCount());
}
