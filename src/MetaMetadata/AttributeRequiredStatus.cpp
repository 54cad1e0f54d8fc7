/*
 * Translates between required statuses and their short texts in both directions. One singleton
 * fills two maps from a single table when it is constructed, and the lookups then only read them.
 * A text or status without an entry raises NotFound.
 */
#include <Kavrel/MetaMetadata/AttributeRequiredStatus.h>

#include "Exceptions/Raise.h"
#include "MetaMetadata/AttributeRequiredStatusImpl.h"

#include <string>

namespace Kavrel
{
namespace MetaMetadata
{

AttributeRequiredStatus::AttributeRequiredStatus() {}

AttributeRequiredStatus::~AttributeRequiredStatus() {}

AttributeRequiredStatus* AttributeRequiredStatus::instance()
{
    return Templates::Singleton<AttributeRequiredStatus_impl>::instance();
}

AttributeRequiredStatus_impl::AttributeRequiredStatus_impl()
{
    setupMaps();
}

AttributeRequiredStatus_impl::~AttributeRequiredStatus_impl() {}

void AttributeRequiredStatus_impl::setupMaps()
{
    struct Row
    {
        Status status;
        wchar_t const* text;
    };
    // Each row feeds both maps, so a status and a text may appear once only: a repeated one would
    // overwrite the earlier entry. L"Opt" gives STATUS_OPTIONAL, which gives L"Opt" again.
    static Row const rows[] = {{STATUS_REQUIRED, L"Req"},
                               {STATUS_ENCODER_REQUIRED, L"E/req"},
                               {STATUS_DECODER_REQUIRED, L"D/req"},
                               {STATUS_BEST_EFFORT, L"B.Effort"},
                               {STATUS_OPTIONAL, L"Opt"}};
    for (Row const& row : rows)
    {
        textToStatus_[row.text] = row.status;
        statusToText_[row.status] = row.text;
    }
}

AttributeRequiredStatus::Status AttributeRequiredStatus_impl::stringToStatus(wchar_t const* text) const
{
    // A std::wstring must not be built from a null pointer, so null becomes an empty text here and
    // is rejected below. Matching is exact, case included: L"req" is not found.
    std::wstring const wanted = text != nullptr ? text : L"";
    std::map<std::wstring, Status>::const_iterator const found = textToStatus_.find(wanted);
    if (text == nullptr || found == textToStatus_.end())
    {
        std::wstring const message = L"StatusNotFound: " + wanted;
        KAVREL_THROW(Exceptions::NotFound, message.c_str());
    }
    return found->second;
}

wchar_t const* AttributeRequiredStatus_impl::statusToString(Status const& status) const
{
    std::map<Status, std::wstring>::const_iterator const found = statusToText_.find(status);
    if (found == statusToText_.end())
    {
        std::wstring const message = L"StatusNotFound: " + std::to_wstring(static_cast<long long>(status));
        KAVREL_THROW(Exceptions::NotFound, message.c_str());
    }
    // The pointer leads into the map's own string, so the caller must not free it.
    return found->second.c_str();
}

} // namespace MetaMetadata
} // namespace Kavrel
