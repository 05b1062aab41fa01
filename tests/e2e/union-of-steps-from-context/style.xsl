<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:q="urn:q">
  <xsl:output method="xml" indent="no"/>
  <xsl:template match="/">
    <out>
      <identity><xsl:apply-templates select="doc" mode="copy"/></identity>
      <xsl:for-each select="//*">
        <e name="{name()}">
          <xsl:for-each select="@*|node()">[<xsl:value-of select="concat(position(), '/', last(), ':', name(self::node()[not(self::text() or self::comment())]), '=', .)"/>]</xsl:for-each>
          <xsl:text>|</xsl:text>
          <xsl:for-each select="node()|@*">[<xsl:value-of select="position()"/>]</xsl:for-each>
          <xsl:text>|</xsl:text>
          <xsl:for-each select="*|text()">[<xsl:value-of select="concat(position(), '/', last(), ':', name(self::node()[not(self::text() or self::comment())]), '=', .)"/>]</xsl:for-each>
          <xsl:text>|</xsl:text>
          <xsl:for-each select="comment()|processing-instruction()">[<xsl:value-of select="concat(position(), ':', .)"/>]</xsl:for-each>
          <xsl:text>|</xsl:text>
          <xsl:for-each select="@q:*|x">[<xsl:value-of select="concat(position(), ':', name())"/>]</xsl:for-each>
          <xsl:text>|</xsl:text>
          <xsl:for-each select="@b|x|@*">[<xsl:value-of select="concat(position(), ':', name())"/>]</xsl:for-each>
          <xsl:text>|</xsl:text>
          <xsl:for-each select="@*|node()"><xsl:sort select="name(self::node()[not(self::text() or self::comment())])" order="descending"/>[<xsl:value-of select="name(self::node()[not(self::text() or self::comment())])"/>]</xsl:for-each>
        </e>
      </xsl:for-each>
      <xsl:apply-templates select="doc/@*|doc/node()" mode="name"/>
      <xsl:for-each select="doc/@a"><attr><xsl:apply-templates select="@*|node()" mode="name"/></attr></xsl:for-each>
    </out>
  </xsl:template>
  <xsl:template match="@*|node()" mode="copy">
    <xsl:copy><xsl:apply-templates select="@*|node()" mode="copy"/></xsl:copy>
  </xsl:template>
  <xsl:template match="node()|@*" mode="name">(<xsl:value-of select="concat(position(), '/', last())"/>)</xsl:template>
</xsl:stylesheet>
