// Placeholder bodies of the unit steps until their own files define them;
// each throws so that nothing pretends to write a file.

#include <Kavrel/Exceptions/NotImplemented.h>

#include "MXFIO/PullCreatorImpl.h"

namespace Kavrel
{
namespace MXFIO
{

namespace
{
// Gives the step members of PullCreator::Impl and PullCreator::ImplIndexesAfterEssence bodies that
// link, all of which end in this one helper's throw. The caller therefore gets an exception before
// any argument is used. Because the helper is marked as never returning, members with a result
// type need no return statement.
[[noreturn]] void notYet()
{
    // Both macros expand here, so the reported location is the same whichever step was called; a
    // stack trace tells them apart.
    throw Exceptions::NotImplemented("The pull creator's unit steps are not built yet.", __FILE__, __LINE__);
}
} // namespace

// A real definition of a step has to replace its line here, since two definitions of one member
// break the build.
unsigned int PullCreator::Impl::writeUnit(PartitionStatus, bool, bool, DataIO::Chain&) { notYet(); }
void PullCreator::Impl::containerComplete(PartitionStatus, DataIO::Chain&, unsigned long long) { notYet(); }
void PullCreator::Impl::bodyComplete(PartitionStatus, DataIO::Chain&, unsigned long long) { notYet(); }
void PullCreator::Impl::statusBeforeHeader(PartitionStatus, DataIO::Chain&) { notYet(); }
void PullCreator::Impl::statusAfterHeader(PartitionStatus, DataIO::Chain&) { notYet(); }
void PullCreator::Impl::indexComplete() { notYet(); }
void PullCreator::Impl::readQueuedSource() { notYet(); }
// The return type needs its full qualification because it stands before the member's name; the
// parameters after that name are already looked up inside the class.
PullCreator::Impl::PartitionStatus PullCreator::Impl::metadataStatus(bool) const { notYet(); }
void PullCreator::Impl::prepareHeaderMetadata() { notYet(); }
void PullCreator::Impl::writeHeaderPartition(unsigned long long, PartitionStatus, DataIO::Chain&) { notYet(); }
void PullCreator::Impl::writeEssence(DataIO::Chain&) { notYet(); }
void PullCreator::Impl::applyPartitionDueRules() { notYet(); }
bool PullCreator::Impl::multiplexPeriodReached() const { notYet(); }
PullCreator::Impl::ContainerMap::iterator PullCreator::Impl::findNextContainer() { notYet(); }
void PullCreator::Impl::makeCurrent(ContainerMap::iterator) { notYet(); }
void PullCreator::Impl::switchContainerIfNeeded() { notYet(); }
void PullCreator::Impl::writePartition(unsigned long long, PartitionStatus, PartitionKind, DataIO::Chain&) { notYet(); }
bool PullCreator::Impl::metadataDue() { notYet(); }
void PullCreator::Impl::writeIndexPartition(unsigned long long, PartitionStatus, PartitionKind, DataIO::Chain&, bool)
{
    notYet();
}
void PullCreator::Impl::writeFooter(unsigned long long, PartitionStatus, DataIO::Chain&) { notYet(); }
void PullCreator::Impl::writeFooterUnit(PartitionStatus, DataIO::Chain&) { notYet(); }
void PullCreator::Impl::removeContainersWithoutIndexesForFooterPartition() { notYet(); }
// A separate member from Impl::bodyComplete with the same parameters: giving that one a real body
// leaves this one throwing.
void PullCreator::ImplIndexesAfterEssence::bodyComplete(PartitionStatus, DataIO::Chain&, unsigned long long)
{
    notYet();
}
void PullCreator::ImplIndexesAfterEssence::statusAfterHeader(PartitionStatus, DataIO::Chain&) { notYet(); }

} // namespace MXFIO
} // namespace Kavrel
