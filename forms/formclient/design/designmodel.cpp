#include "forms/formclient/design/designmodel.h"

#include "forms/formmodel/changeids.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"

DesignModel* DesignModel::currentModel = nullptr;

DesignModel::DesignModel(GroupNode& group) : groupCopy(std::make_unique<GroupNode>(group)) {
  size = groupCopy->primaryDisplaySize() > 0 ? 1 : 0;
  if (groupCopy->isEmpty() == 0)
    if (ND_RecLst* first = groupCopy->firstRecord()) current = std::make_unique<GroupRecordNode>(first);
  currentModel = this;
  if (DDSModel::isPRTF()) pos.set(2, 1);
  else pos.set(1, 2);
}

DesignModel::~DesignModel() {
  if (currentModel == this) currentModel = nullptr;
}

unsigned short DesignModel::displaySize() { return currentModel ? currentModel->size : 0; }

int DesignModel::setDisplaySize(unsigned short value) {
  if (value > 1 || !currentModel) return 0;
  currentModel->size = value;
  return 1;
}

int DesignModel::ignoreConditioning() { return currentModel ? currentModel->conditioning : 0; }

ND_Group* DesignModel::group() { return currentModel ? static_cast<ND_Group*>(*currentModel->groupCopy) : nullptr; }

ND_RecLst* DesignModel::pCurrentRls() {
  return currentModel && currentModel->current ? static_cast<ND_RecLst*>(*currentModel->current) : nullptr;
}

void DesignModel::setCurrentRecord(ND_Record* record) {
  if (!currentModel) return;
  ND_RecLst* entry = nullptr;
  for (ND_RecLst* at = currentModel->groupCopy->firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at)))
    if (at->rlsRecord == record) {
      entry = at;
      break;
    }
  currentModel->current = std::make_unique<GroupRecordNode>(entry);
}

void DesignModel::updateCurrentNamedIndicator(unsigned long n) {
  ND_RecLst* entry = pCurrentRls();
  if (!entry) return;
  FileNode file;
  ND_IndSet* set = file.indicatorSet(n);
  if (n > 1 && !set) return;
  if (entry->rlsIndSet == set) return;
  GroupRecordNode(entry).setIndicatorSet(unsigned(n));
  IndicatorSetNode(set).notifyWithData(changeid::kCurrentIndSet, set, 0);
}

DesignModelDSPF::DesignModelDSPF(GroupNode& group) : DesignModel(group) {}
int DesignModelDSPF::rows() { return RCSize[displaySize() & 1].row; }
int DesignModelDSPF::columns() { return RCSize[displaySize() & 1].col; }

DesignModelPRTF::DesignModelPRTF(GroupNode& group) : DesignModel(group) {}
int DesignModelPRTF::rows() {
  ND_File* file = DDSModel::filePtr();
  return file && file->prtfProps.pageLength ? file->prtfProps.pageLength : 66;
}
int DesignModelPRTF::visibleRows() { return laidOut > 1 ? laidOut + 1 : rows() + 1; }
int DesignModelPRTF::columns() {
  ND_File* file = DDSModel::filePtr();
  return file && file->prtfProps.pageWidth ? file->prtfProps.pageWidth : 132;
}
