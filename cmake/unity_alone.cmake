# Sources compiled alone in the batched build (see tv_unity_sources in tv.cmake), relative to the
# source root: each defines a helper of its own (in its anonymous namespace) under a name that
# another source of its batch uses too, or gives a class of a header a member of such a helper
# type, which gcc accepts only in the file it compiles first. A source that breaks a batch after a
# change goes here, or its helper gets a name of its own.
set(TV_UNITY_ALONE
  src/boat/positioning/triangulation.cpp
  src/curves/bezier_path.cpp
  src/curves/courbe_cubik.cpp
  src/curves/courbe_parabolik.cpp
  src/curves/courbe_spolaire.cpp
  src/curves/polygone_2d_profile.cpp
  src/flat_panels/image_base_measures.cpp
  src/flat_panels/records/dxf2005_reader.cpp
  src/flat_panels/image_base_traces.cpp
  src/flat_panels/production_details.cpp
  src/foundation/intersections.cpp
  src/foundation/vect_math.cpp
  src/panels/panel_mesh_instructions.cpp
  src/panels/panel_mesh_lines.cpp
  src/panels/panel_seam_rows.cpp
  src/platform/offscreen_context.cpp
  src/platform/registry.cpp
  src/rig/bdf_mesh.cpp
  src/rig/mast_sections.cpp
  src/scene/filaire_3d.cpp
  src/scene/iges_writer.cpp
  src/scene_objects/rail.cpp
  src/seams/couture_geo.cpp
  src/shell/mouse_service.cpp
  src/view/window3d/spnav_client.cpp
  src/seams/couture_reconstruction.cpp
  src/seams/couture_uv.cpp
  src/seams/mizaplat_finishing.cpp
  src/settings/config_panel_export.cpp
  src/surface/groupe_tissu.cpp
  src/surface/surface_coons_displays.cpp
  src/surface/surface_slices.cpp
  src/surface/surface_walk.cpp
  src/zones/arbre_zones_marquage.cpp
  src/zones/fourreau_lines.cpp
  src/zones/fourreau_mast.cpp
  src/zones/info_panneau.cpp
)
