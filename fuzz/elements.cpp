// Loads arbitrary item bytes into an element of every property of the
// standard dictionary and writes it back as a local-set item: loading
// must never crash, leak or throw anything but the library's own exceptions,
// a refused load leaves the element empty, and what loads is written back
// byte for byte (items of a collection read with padding come back padded
// with zeros, and that form then reads back as itself).
//
// Input: a property byte (index into the dictionary's properties), a control
// byte, then the item value. Control bits 0-1 choose the item-length width
// (1, 2, 4, or the invalid 3); bit 2 gives the set an owner that hears every
// event; bit 3 makes that owner refuse the load; bit 4 exercises the
// element's changing operations after the load.

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/Exceptions/InvalidElementLength.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/Metadata/ArrayElement.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/ElementFactory.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataSetOwner.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Visitors/NullNonConstElementVisitor.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/Collection.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Kavrel;
namespace Md = Kavrel::Metadata;
namespace MM = Kavrel::MetaMetadata;
typedef std::vector<unsigned char> Bytes;

namespace
{

// Aborts instead of throwing, so that the handlers for library exceptions further down cannot
// swallow a failed check.
void check(bool condition, char const* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

/// Hears every event; refuses one when asked to.
class Owner : public Md::MetadataSetOwner
{
public:
    // The dictionary is held by reference and has to outlive the owner.
    explicit Owner(Md::PartitionDictionary& dictionary) : dictionary_(dictionary) {}

    void addedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::BaseType& value) override
    {
        hear(&value);
    }
    void updatedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::SimpleDataType const& old,
                        Types::SimpleDataType& value) override
    {
        // The old value goes first, so a pending refusal is thrown before the new value is
        // serialized.
        hear(&old);
        hear(&value);
    }
    void updatedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::Collection const& old,
                        Types::Collection& value) override
    {
        hear(&old);
        hear(&value);
    }
    void updatedElementCollection(Md::MetadataSet&, MM::MetaElement const*, Md::Element&,
                                  Types::Collection const& collection, unsigned int, Types::BaseType* item) override
    {
        hear(&collection);
        // An event may come without an item; then the collection alone is serialized.
        if (item != nullptr)
            hear(item);
    }
    void removedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::BaseType const& value) override
    {
        hear(&value);
    }
    void metadataSetCloned(Md::MetadataSet const&, Md::MetadataSet&, bool) override {}
    std::vector<Md::MetadataSet*> find(Types::UniversalLabel const&, Types::SimpleDataType const&) const override
    {
        return std::vector<Md::MetadataSet*>();
    }
    Md::PartitionDictionary& partitionDictionary() override { return dictionary_; }
    Md::PartitionDictionary const& partitionDictionary() const override { return dictionary_; }

    // Good for one refusal: hear() clears it as it throws. A flag still set after a load therefore
    // means that no event reached the owner.
    bool refuse = false;

private:
    // Serializes the value into a sink that is thrown away, which forces every byte of it to be
    // read. This comes before the refusal, so a value about to be refused is exercised as well.
    void hear(Types::BaseType const* value)
    {
        // The value must be whole while the owner hears of it.
        DataIO::Memory::MemoryDataSink sink;
        value->serialize(sink);
        if (refuse)
        {
            // Cleared before the throw, so that events raised while the refused change is being
            // undone are accepted.
            refuse = false;
            throw Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__);
        }
    }

    Md::PartitionDictionary& dictionary_;
};

// One optional attribute for each property of the standard dictionary, and a partition dictionary
// whose primer gives each property a tag made from its position. Attribute and tag advance
// together, so an index into attributes is enough to work out the tag expected in a written item.
struct Context
{
    Context()
    {
        std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack());
        unsigned int index = 0;
        Templates::SharedPtr<MM::Dictionary> const standard = Kavrel::MetaMetadata::standardDictionary();
        for (auto it = standard->metaElementBegin(); it != standard->metaElementEnd(); ++it)
        {
            MM::MetaElement const* element = it->second;
            attributes.push_back(Templates::SharedPtr<MM::MetaAttribute>(
                new MM::MetaAttribute(*element, MM::AttributeRequiredStatus::STATUS_OPTIONAL, nullptr, nullptr)));
            // The position in big-endian order with the top bit set: index 300 (0x012C) gets the
            // tag 81 2C. Tags stay distinct for indexes below 0x8000.
            unsigned char const tag[2] = {static_cast<unsigned char>(0x80 | (index >> 8)),
                                          static_cast<unsigned char>(index)};
            primer->add(Types::LocalTag(tag), it->first);
            ++index;
        }
        // The primer is moved in here, so it must be complete by now.
        dictionary.reset(new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)));
    }

    std::vector<Templates::SharedPtr<MM::MetaAttribute>> attributes;
    std::unique_ptr<Md::PartitionDictionary> dictionary;
};

// Built at the first input that needs it, then shared by all later ones and never destroyed, so
// the walk over the dictionary is paid for once.
Context& context()
{
    static Context* const theContext = new Context();
    return *theContext;
}

/// The collection of a collection element of either family, or null.
Types::Collection const* collectionOf(Md::Element const& element)
{
    // The two families are separate classes, so each is tried in turn; an element of neither has
    // no items to look at.
    if (Md::CollectionElement const* values = dynamic_cast<Md::CollectionElement const*>(&element))
        return values->value();
    if (Md::CollectionReferenceElement const* references = dynamic_cast<Md::CollectionReferenceElement const*>(&element))
        return references->value();
    return nullptr;
}

/// Writes element as an item of width; checks the refusals and the layout,
/// and returns the value bytes written (empty for a refusal).
Bytes writeBack(Md::Element const& element, int width, unsigned int index)
{
    DataIO::Memory::MemoryDataSink sink;
    unsigned long long const length = element.totalLength();
    // The largest length the width can state: a value of 300 bytes must be refused at width 1 and
    // written at width 2. The invalid width 3 falls to the last case, but the checks below judge
    // it by the width alone.
    unsigned long long const limit = width == 1 ? 0xFF : width == 2 ? 0xFFFF : 0xFFFFFFFF;
    try
    {
        element.serialize(sink, *context().dictionary, width);
    }
    catch (Exceptions::BaseException const&)
    {
        // A refusal has to come before the first byte is written, or the sink would hold a partial
        // item.
        check(sink.serializedSize() == 0, "a refused item left bytes in the sink");
        check(width == 3 || length > limit, "an item that fits was refused");
        // A written value of length zero gives the same result, so the caller also looks at
        // totalLength() to tell the two apart.
        return Bytes();
    }
    check(width != 3 && length <= limit, "an item that does not fit was written");
    // Two tag bytes, the length field, then the value: 300 bytes at width 2 make 304.
    check(sink.serializedSize() == 2 + width + length, "item size differs from its length");
    unsigned char const* bytes = sink.rawBuffer();
    check(bytes[0] == (0x80 | (index >> 8)) && bytes[1] == (index & 0xff), "item written under another tag");
    unsigned long long written = 0;
    // The length follows the tag, high byte first: 01 2C gives 1 * 256 + 44 = 300.
    for (int i = 0; i < width; ++i)
        written = (written << 8) | bytes[2 + i];
    check(written == length, "item length differs from the element's");
    return Bytes(bytes + 2 + width, bytes + sink.serializedSize());
}

/// Re-adds, removes and replaces items of a loaded collection: each either
/// happens or leaves the count as it was.
void addFirst(Md::CollectionElement& e)
{
    // Needs at least one item. The copy repeats a value already present, which the collection may
    // accept or refuse.
    e.append(e.at(0)->clone());
}

// Ownership is released from the clone's pointer and taken up by one of the derived type. The cast
// is unchecked and relies on the item being a reference.
void addFirst(Md::CollectionReferenceElement& e)
{
    // The items of a loaded reference collection are references.
    e.appendUnverifiedReference(
        std::unique_ptr<Types::Reference>(static_cast<Types::Reference*>(e.at(0)->clone().release())));
}

template <class E>
void changeItems(E& e)
{
    // Without a first item there is nothing to clone or remove.
    if (e.size() == 0)
        return;
    unsigned int const count = e.size();
    try
    {
        addFirst(e);
        check(e.size() == count + 1, "an append that did not throw added nothing");
    }
    catch (Exceptions::BaseException const&)
    {
        check(e.size() == count, "a refused append changed the count");
    }
    try
    {
        // There is an item to remove whether or not the append went through. A refusal is accepted
        // here without a check.
        e.remove(0);
    }
    catch (Exceptions::BaseException const&)
    {
    }
    // Outside the handlers above: a refusal of the replacement leaves this function and is caught
    // in change().
    e.set(e.value()->clone());
}

// Picks the operations by the element's concrete type. The using declaration keeps the inherited
// visit overloads visible, which the overrides here would otherwise hide.
class Changer : public Md::Visitors::NullNonConstElementVisitor
{
public:
    using Md::Visitors::NullNonConstElementVisitor::visit;
    void visit(Md::ArrayElement& e) override { changeItems(e); }
    void visit(Md::BatchElement& e) override { changeItems(e); }
    void visit(Md::ArrayReferenceElement& e) override { changeItems(e); }
    void visit(Md::BatchReferenceElement& e) override { changeItems(e); }
    void visit(Md::SimpleElement& e) override
    {
        // An element without a value has nothing to clone.
        if (e.value() != nullptr)
            e.set(e.value()->clone(), false);
    }
    void visit(Md::ReferenceElement& e) override
    {
        if (e.value() != nullptr)
            e.set(e.value()->clone());
    }
};

// A refused change is a legitimate outcome, so library exceptions end here; any other exception
// escapes and ends the run.
void change(Md::Element& element)
{
    Changer changer;
    try
    {
        element.accept(changer);
    }
    catch (Exceptions::BaseException const&)
    {
    }
}

} // namespace

// Loads the item, writes it back and compares, then clones the element and, if asked, changes it.
// Library exceptions are caught only where a refusal is allowed; elsewhere they escape and count
// as findings.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    // Two bytes are enough: they make an item of length zero.
    if (size < 2)
        return 0;
    Context& ctx = context();
    // The remainder keeps the index in range: with 100 attributes, byte 205 would choose attribute
    // 5.
    unsigned int const index = data[0] % ctx.attributes.size();
    unsigned char const control = data[1];
    int const widths[4] = {1, 2, 4, 3};
    // For example, control 0x16 has low bits 2, so width 4, and sets bits 2 and 4: an owner that
    // does not refuse, and changes after the load.
    int const width = widths[control & 3];
    unsigned char const* item = data + 2;
    std::size_t const itemSize = size - 2;

    // Declared before the set, and the set before the element, so that destruction runs the other
    // way and the element goes while both still exist.
    Owner owner(*ctx.dictionary);
    // Both bits are needed: without bit 2 the set has no owner to do the refusing.
    owner.refuse = (control & 12) == 12;
    Md::MetadataSet set(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), nullptr,
                        (control & 4) ? &owner : nullptr);
    std::unique_ptr<Md::Element> element(Md::ElementFactory::create(ctx.attributes[index], set));

    std::size_t consumed = 0;
    {
        DataIO::Memory::MemoryDataSource source(item, itemSize);
        KLV::Value value(source, itemSize);
        try
        {
            element->load(value);
        }
        catch (Exceptions::BaseException const&)
        {
            // The element was empty before the load, so being empty again shows that nothing of
            // the failed load stayed behind.
            check(element->empty(), "a refused load changed the element");
            return 0;
        }
        // Only what the load took counts: if 2 of 10 bytes remain, the later comparisons cover 8.
        consumed = static_cast<std::size_t>(itemSize - value.remaining());
    }
    // Loading must raise an event, and that event would have cleared the flag by throwing; a flag
    // still set means the owner was never asked.
    check(!owner.refuse, "a load the owner refused went through");
    check(!element->empty(), "a load left the element empty");
    check(element->totalLength() == consumed, "totalLength differs from the bytes read");

    Bytes const written = writeBack(*element, width, index);
    // Skips the comparison when the width made the write fail, since there are no bytes to
    // compare. An empty value still goes through.
    if (!written.empty() || element->totalLength() == 0)
    {
        Types::Collection const* collection = collectionOf(*element);
        bool padded = false;
        if (collection != nullptr)
        {
            // An item whose own size differs from the collection's element size was padded. The
            // padding read may have held any bytes while zeros are written, so the input cannot be
            // compared directly.
            for (unsigned int i = 0; i < collection->size(); ++i)
                padded = padded || collection->at(i).serializedSize() != collection->elementSize();
        }
        if (!padded)
        {
            // The test for zero keeps memcmp away from the data pointer of an empty vector, which
            // may be null.
            bool const same =
                written.size() == consumed && (consumed == 0 || std::memcmp(written.data(), item, consumed) == 0);
            check(same, "written bytes differ from the bytes read");
        }
        else
        {
            std::unique_ptr<Md::Element> again(Md::ElementFactory::create(ctx.attributes[index], set));
            DataIO::Memory::MemoryDataSource source(written.data(), written.size());
            KLV::Value value(source, written.size());
            // Not guarded: refusing bytes the library has just written is a finding.
            again->load(value);
            check(writeBack(*again, width, index) == written, "a padded collection does not read back as itself");
        }
    }

    // This set has the owner whatever bit 2 says, so cloning is tried with a listener each time.
    // No refusal is pending any more.
    Md::MetadataSet other(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), nullptr, &owner);
    std::unique_ptr<Md::Element> clone = element->clone(other);
    check(clone->totalLength() == element->totalLength(), "a clone has another length");
    // Comes last because it alters the element the checks above compare, and runs while the clone
    // is still alive.
    if (control & 16)
        change(*element);
    return 0;
}
