#ifndef KAVREL_OPBUILDERS_MATERIALPACKAGEPROXY_H
#define KAVREL_OPBUILDERS_MATERIALPACKAGEPROXY_H

#include <Kavrel/Export.h>
#include <Kavrel/OPBuilders/TrackProxy.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>

#include <list>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class MaterialPackage;
class SourcePackage;
} // namespace Structural
} // namespace Metadata

namespace OPBuilders
{

/// The client's handle on one material package, with its timecode track,
/// that an OP builder made. Material tracks are added in front of the
/// timecode track, so the package lists them in creation order and the
/// timecode track last. The builder owns the proxy and its track proxies;
/// they stay valid as long as the builder.
class KAVREL_API MaterialPackageProxy
{
    KAVREL_ALLOCATION_OPERATORS
public:
    virtual ~MaterialPackageProxy();

    /// A new material track, numbered from the timecode track's TrackID + 1
    /// in creation order and named "Track " and that number, with TrackNumber
    /// 0 and the given Origin (edit units). A null edit rate is taken from
    /// the first clip.
    virtual TrackProxy* addTrack(long long origin, Templates::Rational<int> const* editRate) = 0;
    /// One material track, with the whole track clipped, for every picture,
    /// sound and data track of package, in the package's track order; timecode
    /// and descriptive tracks get none. Exceptions::Assertion for a package
    /// track that does not resolve, has no sequence or no data definition; the
    /// failures of TrackProxy::addClip pass through. Tracks made before a
    /// failure stay.
    virtual std::list<TrackProxy*> addPackage(long long origin,
                                              Metadata::Structural::SourcePackage const& package) = 0;
    /// The material package. Exceptions::Assertion when it is missing.
    virtual Metadata::Structural::MaterialPackage& materialPackage() const = 0;

protected:
    MaterialPackageProxy() = default;
    MaterialPackageProxy(MaterialPackageProxy const&) = delete;
    MaterialPackageProxy& operator=(MaterialPackageProxy const&) = delete;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
