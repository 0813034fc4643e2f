#pragma once

class KXDeviceDisplayWidget;

// The device view's stored backgrounds brought back onto its replica and its device, and cleared
// again. The view calls them after its device connects, after its profile changes and after a
// plugin's background ends; the background editors reach them through the store services that
// installStoreServices() puts in place.
namespace StoredBackgrounds {

// The stored still pictures: the cells and touch strip get their previews, the device its
// pictures (or, with nothing stored, a black frame and the clear command its family needs).
void UpDateBackGroundUI_Send2Dev(KXDeviceDisplayWidget *view);
// The stored videos: each area with a stored video gets a new decoder thread (the old one is
// stopped first). Nothing happens while the device is closed.
void UpDateBackGroundVedio_Send2Dev(KXDeviceDisplayWidget *view);

// One area's stored pictures and video (settings file), on the device and on the replica.
void ClearVedioAndStaticBackGroundJsonAndUI(KXDeviceDisplayWidget *view, bool top);
void ClearVedioAndStaticBackGroundFullData(KXDeviceDisplayWidget *view);
// The stored whole-screen video, in the model's storage; nothing is sent.
void ClearVedioBackGroundFull(KXDeviceDisplayWidget *view);

// Makes the background editors store through the model's storage rule.
void installStoreServices();

} // namespace StoredBackgrounds
