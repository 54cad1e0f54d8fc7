#ifndef KAVREL_METAMETADATA_ATTRIBUTEREQUIREDSTATUS_H
#define KAVREL_METAMETADATA_ATTRIBUTEREQUIREDSTATUS_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace MetaMetadata
{

/// The process-wide table between the required statuses of a property and
/// their short texts, offered to clients (for example to build a dictionary
/// from a textual model). The library itself only compares status values.
///
/// The table is created on the first instance(), under the global singleton
/// lock, and destroyed at shut-down; afterwards it is only read.
class KAVREL_API AttributeRequiredStatus
{
public:
    /// How strongly a set class requires a property.
    enum Status
    {
        /// "Req"
        STATUS_REQUIRED = 0,
        /// "E/req": required of an encoder.
        STATUS_ENCODER_REQUIRED = 1,
        /// "D/req": required of a decoder.
        STATUS_DECODER_REQUIRED = 2,
        /// "B.Effort"
        STATUS_BEST_EFFORT = 3,
        /// "Opt"
        STATUS_OPTIONAL = 4
    };

    /// The one table, created on first use; after Initializer::shutdown() the
    /// next call creates a new one.
    static AttributeRequiredStatus* instance();

    virtual ~AttributeRequiredStatus();

    /// The status whose text equals text exactly (case and punctuation
    /// included). Any other text, null included, throws Exceptions::NotFound
    /// naming the text.
    virtual Status stringToStatus(wchar_t const* text) const = 0;

    /// The text of status, valid until the table is destroyed at shut-down.
    /// A value outside 0 to 4 throws Exceptions::NotFound naming the value.
    virtual wchar_t const* statusToString(Status const& status) const = 0;

protected:
    AttributeRequiredStatus();
    AttributeRequiredStatus(AttributeRequiredStatus const&) = delete;
    AttributeRequiredStatus& operator=(AttributeRequiredStatus const&) = delete;
};

} // namespace MetaMetadata
} // namespace Kavrel

#endif
