/*
 * Builds a solid for each group of a body model with Open CASCADE, arranges the solids as a named
 * and coloured assembly, and writes that as STEP text in millimetres. stepText does the kernel's
 * work in memory and passes the result through canonicalOrder, so that entity numbers follow
 * content. writeStep runs it under a lock and opens the output only once the whole text exists, so
 * a model that fails never reaches the output.
 */
#include "step_writer.h"

#include "canonical_order.h"

#include "core/record/run_error.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_WorkSession.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <mutex>
#include <numbers>
#include <sstream>

namespace ferrolay::step {

using namespace body3d;

namespace {

// The translator's settings are global to the process, and a batch writes
// parts on several threads.
std::mutex kernelMutex;

// The kernel's operations may wrap their result in a compound, so the solid is looked up inside
// it. Only the first one is taken, and a result with none ends in RunError.
TopoDS_Shape firstSolid(const TopoDS_Shape& s)
{
    TopExp_Explorer e(s, TopAbs_SOLID);
    if (!e.More())
        throw RunError("O núcleo geométrico não conseguiu fazer um sólido do modelo 3D.");
    return e.Current();
}

// Each level's corners start at the same one and run in the same direction, so that the loft joins
// like corners and does not twist.
TopoDS_Wire rectangle(const Level& lv, double x, double y)
{
    BRepBuilderAPI_MakePolygon p;
    p.Add(gp_Pnt(x - lv.halfX, y - lv.halfY, lv.z));
    p.Add(gp_Pnt(x + lv.halfX, y - lv.halfY, lv.z));
    p.Add(gp_Pnt(x + lv.halfX, y + lv.halfY, lv.z));
    p.Add(gp_Pnt(x - lv.halfX, y + lv.halfY, lv.z));
    p.Close();
    return p.Wire();
}

TopoDS_Shape loftSolid(const Loft& l)
{
    // The first flag asks for a closed solid rather than a shell, the second for ruled faces,
    // straight from one level to the next.
    BRepOffsetAPI_ThruSections sections(Standard_True, Standard_True);
    for (const Level& lv : l.levels)
        sections.AddWire(rectangle(lv, l.x, l.y));
    sections.Build();
    TopoDS_Shape s = firstSolid(sections.Shape());
    if (l.dimple) {
        const Dimple& d = *l.dimple;
        const double top = l.levels.back().z;
        // The cutter starts at the dimple's floor and ends 0.1 above the top, so its upper face
        // does not coincide with the body's. With top 1.0 and depth 0.2 it runs from 0.8 to 1.1.
        // The last level must be the highest for this to hold.
        const TopoDS_Shape hole
            = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(d.x, d.y, top - d.depth), gp::DZ()), d.radius,
                                       d.depth + 0.1)
                  .Shape();
        s = firstSolid(BRepAlgoAPI_Cut(s, hole).Shape());
    }
    return s;
}

TopoDS_Shape stripSolid(const Strip& st)
{
    BRepBuilderAPI_MakePolygon p;
    // The profile is drawn at one edge and extruded by the full width, which centres the strip on
    // y = 0: a width of 0.4 spans -0.2 to 0.2.
    const double y = -st.width / 2;
    for (const ProfilePoint& q : st.left)
        p.Add(gp_Pnt(q.x, y, q.z));
    // The right side is walked backwards so that the outline goes up one side and returns along
    // the other; in forward order it would cross itself.
    for (auto q = st.right.rbegin(); q != st.right.rend(); ++q)
        p.Add(gp_Pnt(q->x, y, q->z));
    p.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(p.Wire(), Standard_True).Face();
    return firstSolid(BRepPrimAPI_MakePrism(face, gp_Vec(0, st.width, 0)).Shape());
}

TopoDS_Shape ballSolid(const Ball& b)
{
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, b.centreZ), b.radius).Shape();
    const double r = b.radius * 1.01;
    // The slab is 1% wider than the sphere, so its sides do not touch it and only the planes z = 0
    // and z = b.top cut. A ball of radius 0.3 centred at 0.25 loses the 0.05 below zero.
    const TopoDS_Shape slab = BRepPrimAPI_MakeBox(gp_Pnt(-r, -r, 0), gp_Pnt(r, r, b.top)).Shape();
    return firstSolid(BRepAlgoAPI_Common(sphere, slab).Shape());
}

TopoDS_Shape solidOf(const Solid& s)
{
    if (const auto* l = std::get_if<Loft>(&s))
        return loftSolid(*l);
    if (const auto* st = std::get_if<Strip>(&s))
        return stripSolid(*st);
    return ballSolid(std::get<Ball>(s));
}

TopLoc_Location placed(double x, double y, double z, double degrees)
{
    gp_Trsf t;
    t.SetRotation(gp_Ax1(gp::Origin(), gp::DZ()), degrees * std::numbers::pi / 180);
    // SetRotation also sets the translation, so the move must come second. A shape is thus turned
    // about its own origin and then moved.
    t.SetTranslationPart(gp_Vec(x, y, z));
    return TopLoc_Location(t);
}

void name(const TDF_Label& label, const std::string& text)
{
    TDataStd_Name::Set(label, TCollection_ExtendedString(text.c_str(), Standard_True));
}

std::string stepText(const BodyModel& m, std::string_view productName)
{
    static std::once_flag quiet;
    // The messenger is shared by the whole process, so its printers need removing only once.
    std::call_once(quiet, [] {
        // The kernel's progress notes are not the user's messages.
        ::Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    });
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    const std::string product(productName);
    const TDF_Label top = shapes->NewShape();
    name(top, product);
    for (const Group& g : m.groups) {
        const TDF_Label shape = shapes->AddShape(solidOf(g.solid), Standard_False);
        name(shape, g.name);
        const Colour& c = m.colours[std::size_t(g.colour)];
        colours->SetColor(shape, Quantity_Color(c.r, c.g, c.b, Quantity_TOC_sRGB),
                          XCAFDoc_ColorSurf);
        // A group with a single copy hangs directly under the top, without the pattern and group
        // levels made below.
        if (g.rows.size() == 1 && g.patterns.front().size() == 1) {
            const Placement& at = g.rows.front().at;
            const double v = g.patterns.front().front();
            const double t = at.angle * std::numbers::pi / 180;
            // Does in one step what a row holding a pattern does in two: the offset v lies along
            // the row's own y axis, turned by its angle. For a row at (5, 0) turned 90 degrees, v
            // = 2 lands at (3, 0).
            shapes->AddComponent(
                top, shape, placed(at.x - v * std::sin(t), at.y + v * std::cos(t), at.z, at.angle));
            continue;
        }
        // Each pattern becomes one sub-assembly that rows refer to by index, so they must be
        // pushed in the order of g.patterns. The copies share one solid, which keeps the file
        // small.
        std::vector<TDF_Label> patterns;
        for (std::size_t k = 0; k < g.patterns.size(); ++k) {
            const TDF_Label row = shapes->NewShape();
            name(row, g.name + " " + std::to_string(k + 1));
            for (double v : g.patterns[k])
                shapes->AddComponent(row, shape, placed(0, v, 0, 0));
            patterns.push_back(row);
        }
        const TDF_Label group = shapes->NewShape();
        name(group, g.name);
        for (const Group::Row& row : g.rows)
            shapes->AddComponent(group, patterns[std::size_t(row.pattern)],
                                 placed(row.at.x, row.at.y, row.at.z, row.at.angle));
        shapes->AddComponent(top, group, TopLoc_Location());
    }
    // Assemblies are not recomputed as components are added, so this must come after the last one
    // and before the transfer.
    shapes->UpdateAssemblies();

    // These settings belong to the process, not to the writer, so they are set for each model,
    // inside writeStep's lock and ahead of the transfer.
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    Interface_Static::SetCVal("write.step.unit", "MM");
    Interface_Static::SetCVal("write.step.product.name", product.c_str());
    STEPCAFControl_Writer writer;
    writer.SetColorMode(Standard_True);
    writer.SetNameMode(Standard_True);
    if (!writer.Transfer(doc, STEPControl_AsIs))
        throw RunError("O núcleo geométrico não conseguiu traduzir o modelo 3D para STEP.");
    // The header belongs to the model that Transfer fills, so it can only be edited from here on.
    Handle(StepData_StepModel) model = writer.ChangeWriter().Model();
    APIHeaderSection_MakeHeader header(model);
    header.SetName(new TCollection_HAsciiString(product.c_str()));
    // A fixed stamp: the same model gives the same bytes.
    header.SetTimeStamp(new TCollection_HAsciiString("2000-01-01T00:00:00"));
    header.SetAuthorValue(1, new TCollection_HAsciiString(""));
    header.SetOrganizationValue(1, new TCollection_HAsciiString(""));
    header.SetOriginatingSystem(new TCollection_HAsciiString("ferrolay"));
    header.SetAuthorisation(new TCollection_HAsciiString(""));
    Handle(StepData_Protocol) protocol
        = Handle(StepData_Protocol)::DownCast(writer.ChangeWriter().WS()->Protocol());
    // Printed to a string stream rather than a file, because canonicalOrder needs the whole text
    // at once.
    StepData_StepWriter text(model);
    text.SendModel(protocol);
    std::ostringstream out;
    if (!text.Print(out))
        throw RunError("O núcleo geométrico não conseguiu escrever o modelo 3D em STEP.");
    XCAFApp_Application::GetApplication()->Close(doc);
    return canonicalOrder(out.str());
}

} // namespace

void writeStep(const BodyModel& m, std::string_view name, Output& out)
{
    std::string text;
    {
        // The lock covers the kernel's work only; threads write their outputs without waiting for
        // each other.
        std::lock_guard<std::mutex> hold(kernelMutex);
        try {
            text = stepText(m, name);
        } catch (const Standard_Failure& e) {
            // Callers expect RunError, so the kernel's own exception type does not leave this
            // function.
            throw RunError(std::string("O núcleo geométrico falhou ao fazer o modelo 3D: ")
                           + e.GetMessageString() + ".");
        }
    }
    out.open();
    // Written in pieces of 65536 bytes, the last one shorter: 150000 bytes go out as 65536, 65536
    // and 18928.
    for (std::size_t at = 0; at < text.size(); at += 1 << 16)
        out.write(std::string_view(text).substr(at, 1 << 16));
    out.commit();
}

} // namespace ferrolay::step
