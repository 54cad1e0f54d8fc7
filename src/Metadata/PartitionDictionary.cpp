#include <Kavrel/Metadata/PartitionDictionary.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Metadata
{

class PartitionDictionary::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary, std::unique_ptr<Packs::PrimerPack> primer)
        : dictionary_(dictionary), primer_(std::move(primer))
    {
    }

    Templates::SharedPtr<MetaMetadata::Dictionary> dictionary_;
    std::unique_ptr<Packs::PrimerPack> primer_;
    /// The next candidate for a dynamic tag, big-endian.
    unsigned char nextDynamicTag_[2] = {0x80, 0x00};
};

PartitionDictionary::PartitionDictionary(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
                                         std::unique_ptr<Packs::PrimerPack> primer)
{
    KAVREL_ASSERT(dictionary.get() != nullptr, "dictionary.get () != 0");
    KAVREL_ASSERT(primer.get() != nullptr, "primer.get () != 0");
    impl_.reset(new Impl(dictionary, std::move(primer)));
}

PartitionDictionary::~PartitionDictionary() {}

Packs::PrimerPack const& PartitionDictionary::primer() const
{
    return *impl_->primer_;
}

Templates::SharedPtr<MetaMetadata::Dictionary> PartitionDictionary::dictionary() const
{
    return impl_->dictionary_;
}

Types::LocalTag const* PartitionDictionary::find(Types::UniversalLabel const& label) const
{
    Types::LocalTag const* tag = impl_->primer_->find(label);
    if (tag == nullptr)
        KAVREL_THROW(Exceptions::LocalTagNotFound, "No LocalTag defined for this UniversalLabel");
    return tag;
}

} // namespace Metadata
} // namespace Kavrel
