#ifndef KAVREL_PROTECTED_METAMETADATA_ATTRIBUTEREQUIREDSTATUSIMPL_H
#define KAVREL_PROTECTED_METAMETADATA_ATTRIBUTEREQUIREDSTATUSIMPL_H

#include <Kavrel/MetaMetadata/AttributeRequiredStatus.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Singleton.h>

#include <map>
#include <string>

namespace Kavrel
{
namespace MetaMetadata
{

/// The one table behind AttributeRequiredStatus::instance(): both maps are
/// filled when it is created and only read afterwards.
class AttributeRequiredStatus_impl : public AttributeRequiredStatus,
                                     public Templates::Singleton<AttributeRequiredStatus_impl>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    AttributeRequiredStatus_impl();
    ~AttributeRequiredStatus_impl() override;

    Status stringToStatus(wchar_t const* text) const override;
    wchar_t const* statusToString(Status const& status) const override;

private:
    void setupMaps();

    std::map<std::wstring, Status> textToStatus_;
    std::map<Status, std::wstring> statusToText_;
};

} // namespace MetaMetadata
} // namespace Kavrel

#endif
