// CCmdTarget: the root message map, map lookup through the base maps, and
// command dispatch.
#include "afxwin.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {}}};
    // The root map has no base map and only the end entry, so every lookup stops here.
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const {
    // Walks from the most derived map down through the base maps, and the first match wins, so a
    // derived class's entry hides a base entry for the same command.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            // The ID range is inclusive: an entry for 100 to 105 matches 103.
            if (entry->nMessage == nMessage && entry->nCode == nCode && nID >= entry->nID && nID <= entry->nLastID)
                return entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
    // A WM_COMMAND entry with any other signature counts as not handled, so callers such as
    // CDialog::OnCmdMsg go on to the application.
    if (!entry || entry->nSig != AfxSig_cmd_v) return FALSE;
    (this->*entry->pfn.pfn_cmd_v)();
    return TRUE;
}
