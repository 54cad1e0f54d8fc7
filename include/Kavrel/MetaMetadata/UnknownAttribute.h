#ifndef KAVREL_METAMETADATA_UNKNOWNATTRIBUTE_H
#define KAVREL_METAMETADATA_UNKNOWNATTRIBUTE_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/LocalTag.h>

namespace Kavrel
{
namespace MetaMetadata
{

/// Types an item of a loaded set whose local tag could not be resolved to a
/// property, with the reason why.
class KAVREL_API UnknownAttribute : public AbstractMetaAttribute
{
    KAVREL_ALLOCATION_OPERATORS
public:
    enum Reason
    {
        /// Neither the primer pack nor, for a static tag, the dictionary gives
        /// a label for the tag.
        REASON_NOT_IN_PRIMER = 0,
        /// The tag gives a label, but the dictionary has no meta-element for it.
        REASON_NOT_IN_DICTIONARY = 1,
        /// A static local tag that the dictionary does not contain.
        REASON_LOCAL_TAG_NOT_FOUND = 2,
        /// The tag 00.00.
        REASON_INVALID_LOCAL_TAG = 3,
        /// The primer maps a static tag to another label than the dictionary.
        REASON_LABEL_COLLISION = 4,
        /// The value could not be decoded for the property's type.
        REASON_INVALID_VALUE = 5
    };

    UnknownAttribute(Types::LocalTag const& tag, Reason reason);
    UnknownAttribute(UnknownAttribute const& other);
    UnknownAttribute& operator=(UnknownAttribute const& other);
    ~UnknownAttribute() override;

    /// Calls visitor.visit(UnknownAttribute const&).
    void accept(AbstractMetaAttributeVisitor& visitor) const override;

    /// The tag found in the set.
    Types::LocalTag const& localTag() const;
    Reason reason() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// The same reason and equal tags.
KAVREL_API bool operator==(UnknownAttribute const& a, UnknownAttribute const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
