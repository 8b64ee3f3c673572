#pragma once

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <array>
#include <string>
#include <vector>

namespace ferrolay::test {

// A solid of a STEP file as Open CASCADE reads it back: its tight box
// (x0 y0 z0 x1 y1 z1, millimetres) and volume.
struct ReadSolid {
    std::array<double, 6> box{};
    double volume = 0;
};

// Every solid of the file, instances placed; empty when it does not read.
inline std::vector<ReadSolid> readStepSolids(const std::string& path)
{
    std::vector<ReadSolid> out;
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return out;
    reader.TransferRoots();
    const TopoDS_Shape all = reader.OneShape();
    for (TopExp_Explorer e(all, TopAbs_SOLID); e.More(); e.Next()) {
        Bnd_Box b;
        BRepBndLib::AddOptimal(e.Current(), b, Standard_False, Standard_False);
        ReadSolid s;
        b.Get(s.box[0], s.box[1], s.box[2], s.box[3], s.box[4], s.box[5]);
        GProp_GProps props;
        BRepGProp::VolumeProperties(e.Current(), props);
        s.volume = props.Mass();
        out.push_back(s);
    }
    return out;
}

} // namespace ferrolay::test
