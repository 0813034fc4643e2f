#include "devicemodel/modelrows.h"

#include <QHash>

#include <vector>

namespace KXModelTables {

namespace {

// Key, layout set, image-size rule, rotation group, HID report rule, packet-size rule, own
// description step, view orientation, groups (see ModelRow). Keys are kept exactly as the devices
// name themselves: two end in a blank ("Kvasal-Krezek7 ", "Kvasal-Krezek7E ") and
// "DAQUO\u2013Horxek32" holds an en dash.
// clang-format off
const ModelRow kModelRows[] = {
    {u"Kexora[Xustor338]",           'K',  1,   0, 0, 1,  1,  2,
        Supported | NoClear | KeyMap | SingleEvent | ReplicaXustor338},
    {u"HEGAV-Xetrom30",              'K',  4,   0, 0, 1,  1,  2,
        Supported | NoClear | KeyMap | SingleEvent | ReplicaXustor338},
    {u"Nokviv198",                   'B',  6, 'B', 2, 4,  4,  0,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Kexora[Xustor338V2]",         'A',  4, 'A', 0, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | ReplicaXustor338},
    {u"Xustor338V25",                'A',  2, 'A', 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | ProfileSameName | ReplicaXustor338},
    {u"Xustor338V3",                 'A',  2, 'A', 4, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName | ReplicaXustor338},
    {u"zikitXustor338V3",            'A',  2, 'A', 4, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ReplicaXustor338},
    {u"Bajem90Mini",                   0,  3, 'B', 4, 2, 12,  2,
        Supported | AlwaysCommit | KeyMap | LogoAfterUpload | MotionGraph},
    {u"KrohovXustor338V3",           'A',  2, 'A', 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName | ReplicaXustor338},
    {u"Povok53Vision02_Xustor338V3", 'A',  2, 'A', 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ReplicaXustor338},
    {u"Brukvo436V3",                 'A',  2, 'A', 2, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName | ReplicaXustor338},
    {u"Kvegev534V25",                'A',  3,   0, 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | ProfileSameName},
    {u"Kvegev534V25E",               'A',  3,   0, 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Kvegev534V3",                 'A',  3,   0, 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Sidvar212",                   'A',  3,   0, 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"ZETOLKvegev534",              'A',  3,   0, 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"Xustor338V3E",                'A',  2, 'A', 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName | ReplicaXustor338},
    {u"ZETOLXustor338V3",            'A',  2, 'A', 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName | ReplicaXustor338},
    {u"GukvonXustor338V3",           'A',  2, 'A', 8, 2,  1,  2,
        Supported | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName | ReplicaXustor338},
    {u"QuoflitVahem247",             'D', 14, 'A', 6, 4,  0,  2,
        Supported | PngCandidate | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"Bajem90",                     'D', 14, 'A', 6, 4,  0,  2,
        Supported | PngCandidate | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"Bajem90E",                    'D', 14, 'A', 6, 4,  0,  2,
        Supported | PngCandidate | KeyMap | LogoAfterUpload | MotionGraph | Updatable},
    {u"Kvokve674",                   'D', 14, 'A', 6, 4,  0,  2,
        Supported | PngCandidate | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"Vahem247",                    'D', 14, 'A', 6, 4,  0,  2,
        Supported | PngCandidate | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"PedruvQuobraPro",             'A',  4, 'A', 0, 4,  1,  2,
        Supported | KeyMap | LogoAfterUpload | ProfileSameName | ReplicaXustor338},
    {u"Brukvo-436",                  'A',  4, 'A', 0, 4,  1,  2,
        Supported | KeyMap | LogoAfterUpload | ReplicaXustor338},
    {u"Povok53Vision02",             'A',  4, 'A', 0, 4,  1,  2,
        Supported | KeyMap | LogoAfterUpload | ReplicaXustor338},
    {u"PrajanZakdol",                'A',  4, 'A', 0, 4,  1,  2,
        Supported | KeyMap | LogoAfterUpload | ProfileSameName | ReplicaXustor338},
    {u"Fezud317",                    'A',  4, 'A', 0, 4,  1,  2,
        Supported | Fezud317 | KeyMap | LogoAfterUpload | ProfileSameName | ReplicaXustor338},
    {u"Fezud317-Pro",                'A',  2, 'A', 2, 4,  1,  2,
        Supported | Fezud317 | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName | ReplicaXustor338},
    {u"Fezud317D",                   'A',  2, 'A', 2, 4,  1,  2,
        Supported | Fezud317 | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName | ReplicaXustor338},
    {u"Tajen569",                    'K',  5, 'A', 0, 4,  1,  2,
        Supported | AlwaysCommit | KeyMap | SingleEvent | LogoAfterUpload | ProfileSameName |
        ReplicaXustor338},
    {u"TRAFLAXXustor338-ARA",        'A',  4, 'A', 0, 4,  1,  2,
        Supported | KeyMap | LogoAfterUpload | ReplicaXustor338},
    {u"TRAFLAXXustor338_O",          'A',  4, 'A', 0, 4,  1,  2,
        Supported | KeyMap | LogoAfterUpload | ProfileSameName | ReplicaXustor338},
    {u"Kexora[Xustor338S]",          'B',  6, 'B', 0, 4,  4,  0,
        Supported | OneShotLocation | LogoAfterUpload},
    {u"Kexora[Xustor338SV3]",        'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | Updatable},
    {u"YEGEMFadrix681",              'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"Gevrot-94",                   'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"QuoflitBehox29",              'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"XogralGrakvot",               'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"PLEMVETXustor338SV3",         'B',  8, 'B', 0, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"Vevod99V3",                   'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"Feflev961",                   'A',  8, 'B', 2, 4,  4,  0,
        Supported | KnobCells | PngCandidate | SmallKeys16To18 | LogoAfterUpload | MotionGraph | Updatable},
    {u"Givram562E",                  'A',  8, 'B', 2, 4,  4,  0,
        Supported | KnobCells | PngCandidate | SmallKeys16To18 | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"ZETOLGivram562",              'A',  8, 'B', 2, 4,  4,  0,
        Supported | KnobCells | PngCandidate | SmallKeys16To18 | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"Vroron65_Xustor338SV3",       'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph},
    {u"Vroron65E_Xustor338SV3",      'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph},
    {u"Vroron65R_Xustor338SV3",      'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph},
    {u"HEGAVNokviv198V3Device",      'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Gelzal807V3Device",           'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Xustor338S-R",                'B',  6, 'B', 0, 4,  4,  0,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Vavral471-1",                 'K',  6, 'C', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Trobex-47",                   'K',  6, 'D', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"VRIHO-STREAM",                'B',  6, 'B', 0, 4,  0,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"PedruvQuobraProV2",           'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Vremol-891",                  'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Taqued98",                    'K',  6, 'B', 0, 4,  0, -1,
        Supported | LogoAfterUpload | ProfileSameName},
    {u"JITEM-ONE",                   'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload},
    {u"JITEM-ONEXustor338SV3",       'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph},
    {u"ZETOLXustor338SV3",           'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | Updatable},
    {u"Hurox75V3",                   'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | Updatable | ProfileSameName},
    {u"Vavral471_1V3",               'K',  7, 'C', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph},
    {u"Povok53Xustor338sV3",         'B',  8, 'B', 2, 4,  4,  0,
        Supported | SmallKeys16To18 | KeyMap | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Hurox75",                     'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Povok53Vision01",             'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload},
    {u"HEGAV-Nokviv198",             'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload},
    {u"Xamon49",                     'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Xamon49E",                    'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Xamon49R",                    'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Vevod99",                     'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Yudon611",                    'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"VUVREK_Mefux324",             'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload | ProfileSameName},
    {u"Kujim_Mefux324",              'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload},
    {u"TRAFLAXXustor338S-ARA",       'B',  6, 'B', 0, 4,  4,  3,
        Supported | OneShotLocation | LogoAfterUpload},
    {u"Vutrir_870",                  'E', 11, 'B', 0, 7,  0, -1,
        Supported | LogoAfterUpload | ProfileSameName},
    {u"Kvasal-Krezek7",              'E', 10,   0, 1, 7,  0,  2,
        Supported | Krezek7 | PageKey | OneShotKrezek7 | LogoAfterUpload},
    {u"QuoflitLojit835",             'E', 11, 'C', 1, 7,  0,  2,
        Supported | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Krezek7-R",                   'E', 10,   0, 1, 7,  0,  2,
        Supported | Krezek7Scene | PageKey | OneShotKrezek7 | LogoAfterUpload | ProfileSameName},
    {u"Vubril233",                   'E', 11, 'E', 3, 7,  0,  2,
        Supported | PageKey | OneShotKrezek7 | LogoAfterUpload | ProfileSameName},
    {u"DOXUM",                       'E', 11, 'E', 0, 7,  0, -1,
        Supported | LogoAfterUpload | ProfileSameName},
    {u"Vriple240",                   'E', 11, 'E', 0, 7,  0, -1,
        Supported | LogoAfterUpload | ProfileSameName},
    {u"Najal422",                    'E', 11, 'E', 0, 7,  0, -1,
        Supported | LogoAfterUpload | ProfileSameName},
    {u"Yiflan8Pro",                  'E', 11, 'F', 3, 7,  0,  2,
        Supported | Yiflan8Pro | PageKey | Krezek7Route | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"Yiflan8ProUS",                'E', 11, 'F', 3, 7,  0,  2,
        Supported | Yiflan8Pro | PageKey | Krezek7Route | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"Yiflan8ProEU",                'E', 11, 'F', 3, 7,  0,  2,
        Supported | Yiflan8Pro | PageKey | Krezek7Route | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"ZETOLYiflan8Pro",             'E', 11, 'F', 3, 7,  0,  2,
        Supported | Yiflan8Pro | PageKey | Krezek7Route | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"Kvasal-Krezek7 ",             'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload |
        MotionGraphByVersion},
    {u"Povok53S2",                   'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload | ProfileSameName},
    {u"ZETOLKrezek7",                'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload | MotionGraph |
        Updatable | ProfileSameName},
    {u"Trozol44Krezek7V25",          'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload | ProfileSameName},
    {u"Grojen5",                     'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload |
        MotionGraphByVersion | ProfileSameName},
    {u"tabavKrezek7",                'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload | MotionGraph},
    {u"PLEMVETKrezek7",              'E', 11, 'C', 0, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload | MotionGraph},
    {u"VRIHODIALV25",                'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7Scene | PageKey | Krezek7Route | LogoAfterUpload |
        ProfileSameName},
    {u"Fovrom87",                    'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload |
        MotionGraphByVersion},
    {u"Kvasal-Krezek7E ",            'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | Krezek7Route | LogoAfterUpload | MotionGraphByVersion},
    {u"Holqui-744",                  'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7Scene | PageKey | Krezek7Route | LogoAfterUpload |
        MotionGraphByVersion | ProfileSameName},
    {u"Fijed83Krezek7",              'E', 10,   0, 1, 7,  0,  2,
        Supported | Krezek7Scene | PageKey | OneShotKrezek7 | LogoAfterUpload | ProfileSameName},
    {u"Fijed83Krezek7V25",           'E', 11, 'C', 1, 7,  0,  2,
        Supported | Krezek7Scene | PageKey | Krezek7Route | LogoAfterUpload | ProfileSameName},
    {u"JITEM-TWO",                   'E', 10,   0, 1, 7,  0,  2,
        Supported | Krezek7Scene | PageKey | TwoFirmware | OneShotKrezek7 | LogoAfterUpload |
        ProfileSameName},
    {u"JITEM-TWOV25",                'E', 11, 'C', 1, 7,  0,  2,
        Supported | Krezek7Scene | PageKey | TwoFirmware | Krezek7Route | LogoAfterUpload |
        MotionGraphByVersion | ProfileSameName},
    {u"Kvasal-Krezek7E",             'E', 10,   0, 1, 7,  0,  2,
        Supported | Krezek7 | PageKey | OneShotKrezek7 | LogoAfterUpload},
    {u"Maqua67",                     'E', 10,   0, 1, 7,  0,  2,
        Supported | Krezek7Scene | PageKey | OneShotKrezek7 | LogoAfterUpload | MotionGraphByVersion |
        ProfileSameName},
    {u"Maqua67E",                    'E', 10,   0, 1, 7,  0,  2,
        Supported | Krezek7Scene | PageKey | OneShotKrezek7 | LogoAfterUpload | MotionGraphByVersion |
        ProfileSameName},
    {u"Maqua67R",                    'E', 10,   0, 1, 7,  0,  2,
        Supported | Krezek7Scene | PageKey | OneShotKrezek7 | LogoAfterUpload | MotionGraphByVersion |
        ProfileSameName},
    {u"Maqua67V25",                  'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload |
        MotionGraphByVersion | ProfileSameName},
    {u"Maqua67EV25",                 'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload |
        MotionGraphByVersion | ProfileSameName},
    {u"Maqua67RV25",                 'E', 11, 'C', 1, 7,  0,  2,
        Supported | KnobVolumeCycle | Krezek7 | PageKey | Krezek7Route | LogoAfterUpload |
        MotionGraphByVersion | ProfileSameName},
    {u"PedruvQuobraProKB",           'E', 10,   0, 1, 7,  0,  2,
        Supported | Krezek7Scene | PageKey | OneShotKrezek7 | LogoAfterUpload},
    {u"Vubril-233",                    0, 10, 'B', 1, 7,  6,  2,
        Supported | AlwaysCommit | LogoAfterUpload | ProfileSameName},
    {u"Kvasal-Zatrek77",             'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77KnobImage | Zatrek77Png | PageKey | LogoAfterUpload |
        MotionGraph | Updatable},
    {u"QuoflitJekron66",             'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77KnobImage | Zatrek77Png | PageKey | LogoAfterUpload |
        MotionGraph | Updatable | ProfileSameName},
    {u"XogralGrakvotG",              'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77KnobImage | Zatrek77Png | PageKey | LogoAfterUpload |
        MotionGraph | Updatable},
    {u"zikitZatrek77",               'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77KnobImage | Zatrek77Png | PageKey | LogoAfterUpload |
        MotionGraph | Updatable},
    {u"Zatrek77Pro",                 'C',  2, 'A', 1, 4,  1,  2,
        Supported | PngCandidate | KnobVolumeCycle | PageKey | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"XogralGrakvotGMax",           'C',  2, 'A', 1, 4,  1,  2,
        Supported | PngCandidate | KnobVolumeCycle | PageKey | LogoAfterUpload | MotionGraph | Updatable},
    {u"Zatrek77ProE",                'C',  2, 'A', 1, 4,  1,  2,
        Supported | PngCandidate | KnobVolumeCycle | PageKey | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"Fetriv730",                   'C',  2, 'A', 1, 4,  1,  2,
        Supported | PngCandidate | KnobVolumeCycle | PageKey | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"ZETOLZatrek77Pro",            'C',  2, 'A', 1, 4,  1,  2,
        Supported | PngCandidate | KnobVolumeCycle | PageKey | LogoAfterUpload | MotionGraph | Updatable},
    {u"Golval80Pro",                 'C',  2, 'A', 1, 4,  1,  2,
        Supported | PngCandidate | KnobVolumeCycle | PageKey | LogoAfterUpload | MotionGraph | Updatable},
    {u"Golval80EPro",                'C',  2, 'A', 1, 4,  1,  2,
        Supported | PngCandidate | KnobVolumeCycle | PageKey | LogoAfterUpload | MotionGraph | Updatable},
    {u"Povok53S3",                   'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77Png | PageKey | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"JITEMPRO",                    'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77KnobImage | Zatrek77Png | PageKey | LogoAfterUpload |
        MotionGraph | ProfileSameName},
    {u"ZETOLZatrek77",               'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77KnobImage | PageKey | LogoAfterUpload | MotionGraph |
        Updatable | ProfileSameName},
    {u"Zatrek77V25",                 'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77KnobImage | PageKey | LogoAfterUpload | MotionGraph |
        ProfileSameName},
    {u"Tazom828Zatrek77V25",         'C',  2, 'A', 1, 4,  1,  2,
        Supported | Zatrek77KnobImage | PageKey | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Golval80EV25",                'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77KnobImage | PageKey | LogoAfterUpload | MotionGraph},
    {u"Golval80V25",                 'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77KnobImage | PageKey | LogoAfterUpload | MotionGraph},
    {u"Golval80RV25",                'C',  2, 'A', 1, 4,  1,  2,
        Supported | KnobVolumeCycle | Zatrek77KnobImage | PageKey | LogoAfterUpload | MotionGraph},
    {u"Makvur36Zatrek77V25",         'C',  2, 'A', 1, 4,  1,  2,
        Supported | Zatrek77KnobImage | PageKey | LogoAfterUpload | MotionGraph},
    {u"Kvasal-Zatrek77E",            'C',  2, 'A', 1, 4,  1,  2,
        Supported | Zatrek77KnobImage | Zatrek77Png | LogoAfterUpload | MotionGraph | Updatable},
    {u"Gahix-268",                   'C',  2, 'A', 1, 4,  1,  2,
        Supported | Zatrek77KnobImage | Zatrek77Png | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"Trojar254Device",             'C',  2, 'A', 1, 4,  1,  2,
        Supported | Zatrek77KnobImage | Zatrek77Png | LogoAfterUpload | MotionGraph},
    {u"Drijom_52",                   'C',  4, 'A', 0, 4,  1,  2,
        Supported | AlwaysCommit | LogoAfterUpload | ProfileSameName},
    {u"Fujum583",                    'E', 12, 'E', 0, 7,  0,  2,
        Supported | AlwaysCommit | Krezek7Route | LogoAfterUpload | ProfileSameName},
    {u"Kvasal-Vralo88",                0,  6, 'C', 0, 4,  4,  2, Supported | AlwaysCommit | LogoAfterUpload},
    {u"Kexora[Beprav205]",           'K',  1,   0, 0, 1,  1,  2,
        Supported | NoClear | KeyMap | SingleEvent | ReplicaXustor338},
    {u"Kexora[Jubun170]",              0,  0,   0, 0, 7,  7, -1, Supported | Theme},
    {u"KR-OQUA_HOME",                  0,  0,   0, 0, 7,  7, -1, Supported | Theme},
    {u"Stazuk",                        0,  0,   0, 0, 7,  0, -1, Supported | ProfileSameName},
    {u"KexoraKviton24",                0,  0,   0, 0, 7,  0, -1, Supported | ProfileSameName},
    {u"Kexora[Nuvram142]",           'G',  6,   0, 0, 4,  0,  2, Supported | LogoAfterUpload},
    {u"Kvasal-Mequal71",             'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Kevov-289",                   'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"dustuvMequal71",              'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"Povok53S1",                   'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"Sokvol92",                    'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"JITEMNEO",                    'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Leldox352",                   'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Hirvil61Mequal71V25",         'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"Kvasal-Mequal71E",            'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | ProfileSameName},
    {u"dustuvMequal71R",             'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"dustuvMequal71E",             'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"ZETOLMequal71",               'H',  9,   0, 8, 4,  0,  2,
        Supported | KnobVolumeCycle | SmallKeys16To18 | LogoAfterUpload | MotionGraph | Updatable |
        ProfileSameName},
    {u"kexoraNuvram142",             'G',  6,   0, 0, 4,  0,  2, Supported | LogoAfterUpload},
    {u"Jalsu64",                     'G',  4, 'E', 0, 4,  0,  2,
        Supported | LogoAfterUpload | ProfileSameName},
    {u"Gequa-415",                   'G',  4, 'E', 0, 4,  0,  2,
        Supported | LogoAfterUpload | ProfileSameName},
    {u"Flajok-81",                   'G',  4,   0, 0, 4,  0,  2,
        Supported | LogoAfterUpload | ProfileSameName},
    {u"Plezel513",                   'G',  4, 'E', 0, 4,  0,  2,
        Supported | LogoAfterUpload | ProfileSameName},
    {u"Sorzu9",                        0,  4, 'C', 0, 4,  1,  2,
        Supported | Sorzu9 | KeyMap | SingleEvent | LogoAfterUpload | ProfileSameName | ReplicaXustor338},
    {u"Vavral471",                     0,  4, 'C', 0, 4,  1,  2,
        Supported | Sorzu9 | KeyMap | SingleEvent | LogoAfterUpload | ProfileSameName | ReplicaXustor338},
    {u"TRAFLAXNuvram142_REVOV",      'G',  6,   0, 0, 4,  0,  2,
        Supported | LogoAfterUpload | ProfileSameName},
    {u"Kexora[Tonfov62D]",           'F', 17, 'H', 8, 4,  0, -1, Supported | Vipel107 | Tonfov62},
    {u"KexoraTonfov62DCHDevice",     'F', 17, 'H', 8, 4,  0, -1,
        Supported | Vipel107 | Tonfov62 | ProfileSameName},
    {u"Vipel107V3",                  'F', 17, 'H', 8, 4,  0, -1, Supported | Vipel107 | ProfileSameName},
    {u"Vipel107V3-E",                'F', 17, 'H', 8, 4,  0, -1, Supported | Vipel107 | ProfileSameName},
    {u"Vipel107Pro",                 'F', 17, 'H', 8, 4,  0, -1, Supported | Vipel107 | ProfileSameName},
    {u"Vipel107Pro-E",               'F', 17, 'H', 8, 4,  0, -1, Supported | Vipel107 | ProfileSameName},
    {u"ZETOLVipel107V3",             'F', 17, 'H', 8, 4,  0, -1, Supported | Vipel107 | ProfileSameName},
    {u"GukvonVipel107V3",            'F', 17, 'H', 8, 4,  0, -1, Supported | Vipel107 | ProfileSameName},
    {u"DAQUO\u2013Horxek32",         'F', 17, 'H', 8, 4,  0, -1, Supported | Vipel107},
    {u"Jobram72E",                   'F', 17, 'H', 8, 4,  0, -1, Supported | Vipel107 | ProfileSameName},
    {u"FovkerLikye12",               'F', 17, 'H', 8, 4,  0, -1,
        Supported | Vipel107 | Updatable | ProfileSameName},
    {u"Vifek590",                    'F', 12, 'G', 0, 6, 11, -1, Supported | Vifek590 | ProfileSameName},
    {u"Jorlom-74",                   'F', 12,   0, 0, 6, 11, -1, Supported | Vifek590 | ProfileSameName},
    {u"Kexora[Vikel22D]",            'F', 12,   0, 0, 6, 11, -1, Supported | Vikel22},
    {u"Drazuk639",                   'F', 16,   0, 0, 6, 11, -1, Supported | Vikel22},
    {u"Kexora-Yapra758",               0,  0,   0, 0, 1,  7, -1, Supported},
    {u"XUDRAK",                        0,  0,   0, 0, 0,  0,  2, Supported | ProfileSameName},
    {u"Quopar35",                      0,  0,   0, 0, 0,  0, -1, Supported},
    {u"Povul478",                      0,  0,   0, 0, 7,  0, -1, Supported | ProfileSameName},
    {u"Quihi_58",                      0,  0,   0, 0, 7,  0, -1, Supported | ProfileSameName},
    {u"Kvasal-Lokrov86-Dialpod",       0,  0,   0, 0, 0,  0, -1, Supported | ProfileSameName},
    {u"Kvasal-Lokrov86-KeyPad",        0,  0, 'E', 0, 0, 13, -1, Supported | MotionGraph | ProfileSameName},
    {u"ZETOLBajem90",                  0,  0,   0, 0, 0,  0, -1, ProfileSameName},
    {u"Kepov373",                      0,  0,   0, 0, 0,  0, -1, ProfileSameName},
    {u"Bopuv401Device",                0,  0, 'E', 0, 0,  0, -1, ProfileSameName},
    {u"Jigat78PlayDeck",               0,  0,   0, 0, 0,  0, -1, ProfileSameName},
};
// clang-format on

using KeyStore = std::vector<QStringView>;

// Every derived list, made once on first use (thread-safe: images are encoded off the interface
// thread) and kept for the program's life. Each holds its keys in row order.
struct DerivedLists
{
    QHash<quint64, KeyStore> groups; // by single flag
    QHash<int, KeyStore> layout;
    QHash<int, KeyStore> imageSize;
    QHash<int, KeyStore> rotation;
    QHash<int, KeyStore> hid;
    QHash<int, KeyStore> packet;
    QHash<int, KeyStore> description;
    QHash<QStringView, const ModelRow *> byKey;
};

const DerivedLists &derivedLists()
{
    static const DerivedLists lists = [] {
        DerivedLists made;
        for (const ModelRow &row : kModelRows) {
            for (quint64 flag = 1; flag != 0; flag <<= 1) {
                if (row.groups & flag)
                    made.groups[flag].push_back(row.key);
            }
            // 0 is "in no list of this kind".
            if (row.layout)
                made.layout[row.layout].push_back(row.key);
            if (row.imageSize)
                made.imageSize[row.imageSize].push_back(row.key);
            if (row.rotation)
                made.rotation[row.rotation].push_back(row.key);
            if (row.hid)
                made.hid[row.hid].push_back(row.key);
            if (row.packet)
                made.packet[row.packet].push_back(row.key);
            if (row.description)
                made.description[row.description].push_back(row.key);
            made.byKey.insert(row.key, &row);
        }
        return made;
    }();
    return lists;
}

template <typename Value>
KeyList viewOf(const QHash<Value, KeyStore> &lists, Value value)
{
    const auto it = lists.constFind(value);
    if (it == lists.constEnd())
        return KeyList();
    return KeyList{it->data(), qsizetype(it->size())};
}

} // namespace

ModelRowList modelRows()
{
    return ModelRowList{kModelRows, qsizetype(sizeof(kModelRows) / sizeof(kModelRows[0]))};
}

const ModelRow *findModelRow(QStringView key)
{
    return derivedLists().byKey.value(key, nullptr);
}

bool isInGroup(QStringView key, quint64 group)
{
    const ModelRow *row = findModelRow(key);
    return row && (row->groups & group) != 0;
}

KeyList groupModels(quint64 group)
{
    return viewOf(derivedLists().groups, group);
}

KeyList layoutModels(char layout)
{
    return viewOf(derivedLists().layout, int(layout));
}

KeyList imageSizeModels(int rule)
{
    return viewOf(derivedLists().imageSize, rule);
}

KeyList rotationModels(char group)
{
    return viewOf(derivedLists().rotation, int(group));
}

KeyList hidModels(int rule)
{
    return viewOf(derivedLists().hid, rule);
}

KeyList packetModels(int rule)
{
    return viewOf(derivedLists().packet, rule);
}

KeyList descriptionModels(int step)
{
    return viewOf(derivedLists().description, step);
}

} // namespace KXModelTables
