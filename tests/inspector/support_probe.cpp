#include "inspectortesthelpers.h"

using InspectorTest::ProbeForm;

KX_REGISTER_INSPECTOR_FORM(ProbeForm, {"com.example.inspectortest.probe"})
